# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""An extension-like WebSocket peer of the server (Peer), which sees what the server pushes."""

import json
import os
import socket
import threading

import websocket

from hswatchdog import wait_until

PORT = 40000


def port_open(port=PORT):
    with socket.socket() as probe:
        probe.settimeout(0.5)
        return probe.connect_ex(("127.0.0.1", port)) == 0


def proven_hello():
    """The hello of our own extension, with the proof that the build wrote beside it."""
    with open(os.path.join(os.environ["HUSHWELL_EXTENSION_DIR"], "identity.json"), encoding="utf-8") as identity:
        return "extension-" + json.load(identity)["proof"]


class Peer:
    """A WebSocket client of the server that records every text it receives.

    hello is "extension" (a browser extension; one with a browser's Origin counts only with
    proven_hello()) or "client" (a GUI, which may also send commands).
    headers: further handshake headers, such as a browser's Origin and User-Agent. Without an
    Origin the peer sends none, as a local program does.
    """

    def __init__(self, hello="extension", port=PORT, timeout=5.0, headers=None):
        self.texts = []
        self._lock = threading.Lock()
        headers = dict(headers or {})
        origin = headers.pop("Origin", None)
        self._socket = websocket.create_connection(
            "ws://127.0.0.1:%d/" % port,
            timeout=timeout,
            host="localhost:%d" % port,
            origin=origin,
            suppress_origin=origin is None,
            header=headers,
        )
        self._socket.settimeout(None)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.send(hello)

    def send(self, text):
        self._socket.send(text)

    def close(self):
        """Drops the connection at once, without a closing handshake."""
        try:
            self._socket.abort()
        except OSError:
            pass
        self._socket.shutdown()

    def wait_for_text(self, predicate, timeout=10.0, message="a text"):
        """The first text received so far (or later) for which predicate holds."""

        def found():
            with self._lock:
                # In a tuple: the empty text (no block) is a text too.
                return next(((t,) for t in self.texts if predicate(t)), None)

        return wait_until(found, timeout, message=message)[0]

    def _read(self):
        try:
            while True:
                opcode, data = self._socket.recv_data()
                if opcode == websocket.ABNF.OPCODE_CLOSE:
                    return
                if opcode == websocket.ABNF.OPCODE_TEXT:
                    with self._lock:
                        self.texts.append(data.decode())
        except (websocket.WebSocketException, OSError, AttributeError):
            # AttributeError: the socket was let go by close() while a read was waiting.
            return
