# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""The system layer as a machine has it: the real hushwell-guard as root and the real
hushwell-server of a normal user, with a temporary hosts file bound over /etc/hosts, a small DNS
server naming the test sites and a web server on 127.0.0.2, all in private mount and network
namespaces of their own (never this machine's /etc, /run or /var). A block makes a listed name
resolve to 0.0.0.0 and :: only, so that neither curl nor Debian's Chromium without any extension
loads it, while an unlisted site loads; the block holds when the server is killed and when the
guard restarts, ends at its end without a server, and an early end waits; hostile peers change
nothing.
    unshare -m -n --propagation private sh -c 'ip link set lo up && exec /usr/bin/python3 tst_guard_system.py \\
        --guard build/bin/hushwell-guard --server build/bin/hushwell-server'
"""

import argparse
import http.server
import json
import os
import socket
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time

USER = 1000
OTHER_USER = 1001
SITES = "127.0.0.2"
# The guard's wait before an early end, shortened for the test; the real one is asserted by the
# unit tests of the block rules.
EARLY_END_DELAY = 4
SOCKET = "/run/hushwell/guard.sock"

failures = []


def check(condition, what):
    print(("ok - " if condition else "not ok - ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(predicate, seconds, step=0.1):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()


def run(*command, user=None, env=None, timeout=60):
    if user is not None:
        command = ("setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", "--") + command
    return subprocess.run(command, capture_output=True, text=True, env=env, timeout=timeout)


# --- the network of the namespace: a DNS server for *.test, a web server on 127.0.0.2 ----------


class NameServer(threading.Thread):
    """Answers A queries for every name under .test with 127.0.0.2, AAAA with nothing, the rest
    with NXDOMAIN."""

    def __init__(self):
        super().__init__(daemon=True)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 53))

    def run(self):
        while True:
            query, peer = self.sock.recvfrom(512)
            try:
                self.sock.sendto(self.answer(query), peer)
            except (IndexError, struct.error):
                pass

    @staticmethod
    def answer(query):
        ident, _flags, count = struct.unpack(">HHH", query[:6])
        labels, at = [], 12
        while query[at]:
            labels.append(query[at + 1 : at + 1 + query[at]].decode("ascii").lower())
            at += 1 + query[at]
        qtype, _qclass = struct.unpack(">HH", query[at + 1 : at + 5])
        question = query[12 : at + 5]
        ours = len(labels) >= 2 and labels[-1] == "test"
        if not ours:
            return struct.pack(">HHHHHH", ident, 0x8183, count, 0, 0, 0) + question
        answers = b""
        if qtype == 1:
            answers = struct.pack(">HHHIH", 0xC00C, 1, 1, 5, 4) + socket.inet_aton(SITES)
        return struct.pack(">HHHHHH", ident, 0x8180, count, 1 if answers else 0, 0, 0) + question + answers


class Site(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        host = (self.headers.get("Host") or "").split(":")[0]
        body = f"<!doctype html><title>site {host}</title><p>site {host}</p>".encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


# --- what a person and a program see --------------------------------------------------------


def addresses(name):
    result = run("getent", "ahosts", name)
    return sorted({line.split()[0] for line in result.stdout.splitlines() if line.strip()})


def blocked(name):
    return addresses(name) == ["0.0.0.0", "::"]


def curl_loads(name):
    result = run("curl", "-sS", "--max-time", "5", f"http://{name}/")
    return result.returncode == 0 and f"site {name}" in result.stdout


def chromium_loads(chromium, profile, name):
    """Debian's Chromium, headless, with no extension at all, in a home beside its profile (it
    keeps its crash-report settings in the home's config folder whatever the profile)."""
    home = profile + "-home"
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    result = run(chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-extensions",
                 "--no-first-run", "--disable-background-networking", "--disable-quic",
                 f"--user-data-dir={profile}", "--dump-dom", f"http://{name}/", env=env, timeout=90)
    return f"site {name}" in result.stdout


# --- the programs -------------------------------------------------------------------------


class Programs:
    def __init__(self, args, scratch):
        self.args = args
        self.scratch = scratch
        self.guard = None
        self.server = None
        home = os.path.join(scratch, "home")
        self.user_env = {
            "PATH": "/usr/bin:/bin",
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
            "TMPDIR": os.path.join(home, "tmp"),
        }
        for folder in [home] + [self.user_env[key] for key in ("XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                                              "XDG_RUNTIME_DIR", "TMPDIR")]:
            os.makedirs(folder, mode=0o700, exist_ok=True)
            os.chown(folder, USER, USER)

    def start_guard(self):
        # By hand, as root: it makes its socket itself.
        self.guard_log = open(os.path.join(self.scratch, "guard.log"), "a")
        self.guard = subprocess.Popen([self.args.guard, "--early-end-delay", str(EARLY_END_DELAY)],
                                      stdout=self.guard_log, stderr=subprocess.STDOUT)
        return wait_for(lambda: os.path.exists(SOCKET), 10)

    def stop_guard(self):
        self.guard.terminate()
        self.guard.wait(10)

    def start_server(self):
        self.server_log = open(os.path.join(self.scratch, "server.log"), "a")
        self.server = subprocess.Popen(
            ["setpriv", f"--reuid={USER}", f"--regid={USER}", "--clear-groups", "--", self.args.server],
            stdout=self.server_log, stderr=subprocess.STDOUT, env=self.user_env)

        def listening():
            try:
                socket.create_connection(("127.0.0.1", 40000), 1).close()
                return True
            except OSError:
                return False
        return wait_for(listening, 10)

    def kill_server(self):
        self.server.kill()
        self.server.wait(10)

    def tell_server(self, *commands):
        """What the GUI sends, from a program of the same user."""
        script = ("import sys, websocket\n"
                  "ws = websocket.create_connection('ws://localhost:40000', timeout=5, suppress_origin=True)\n"
                  "ws.send('client'); ws.recv()\n"
                  "for command in sys.argv[1:]:\n"
                  "    ws.send(command)\n"
                  "ws.close()\n")
        return run("/usr/bin/python3", "-c", script, *commands, user=USER, env=self.user_env).returncode == 0

    def block(self, sites, seconds):
        return self.tell_server("blockList-" + json.dumps({"isWhite": False, "sites": sites}),
                                f"block-{int(time.time()) + seconds}")

    def dispose(self):
        for process in (self.server, self.guard):
            if process and process.poll() is None:
                process.kill()
                process.wait(10)


def ask_guard(line, user=None):
    """A raw line to the guard from `user` (root by default); its answer."""
    script = ("import socket, sys\n"
              "peer = socket.socket(socket.AF_UNIX); peer.connect(sys.argv[1])\n"
              "peer.sendall(sys.stdin.buffer.read())\n"
              "print(peer.makefile().readline().strip())\n")
    result = subprocess.run((("setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", "--")
                             if user is not None else ()) + ("/usr/bin/python3", "-c", script, SOCKET),
                            input=line, capture_output=True, timeout=30)
    return result.stdout.decode(errors="replace").strip()


def in_private_namespace():
    try:
        return os.readlink("/proc/self/ns/mnt") != os.readlink("/proc/1/ns/mnt")
    except OSError:
        return os.readlink("/proc/self/ns/mnt") != os.readlink(f"/proc/{os.getppid()}/ns/mnt")


def lay_out_namespace(scratch, original_hosts):
    """A hosts file, a resolver configuration and empty /run/hushwell and /var/lib/hushwell of
    the test's own, laid over the real ones in this namespace only."""
    subprocess.run(["mount", "--make-rprivate", "/"], check=True)
    hosts = os.path.join(scratch, "hosts")
    with open(hosts, "wb") as file:
        file.write(original_hosts)
    os.chmod(hosts, 0o644)
    resolv = os.path.join(scratch, "resolv.conf")
    with open(resolv, "w") as file:
        file.write("nameserver 127.0.0.1\noptions timeout:1 attempts:2\n")
    nsswitch = os.path.join(scratch, "nsswitch.conf")
    with open("/etc/nsswitch.conf") as real, open(nsswitch, "w") as file:
        for line in real:
            file.write("hosts: files dns\n" if line.startswith("hosts:") else line)
    for path, file in (("/etc/hosts", hosts), ("/etc/resolv.conf", resolv), ("/etc/nsswitch.conf", nsswitch)):
        subprocess.run(["mount", "--bind", file, path], check=True)
    # /run is this namespace's own; /var gets a writable layer, so that its folder can be made.
    subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/run"], check=True)
    for folder in ("var-upper", "var-work"):
        os.makedirs(os.path.join(scratch, folder))
    subprocess.run(["mount", "-t", "overlay", "overlay", "-o",
                    f"lowerdir=/var,upperdir={scratch}/var-upper,workdir={scratch}/var-work", "/var"], check=True)
    for folder in ("/run/hushwell", "/var/lib/hushwell"):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=0755", "tmpfs", folder], check=True)
    return hosts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--guard", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    args = parser.parse_args()
    if os.geteuid() != 0 or not in_private_namespace():
        print("guard system test: refusing to run outside a private mount namespace as root", file=sys.stderr)
        return 1

    # A folder every user can reach, outside the test's own tree.
    subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=0755", "tmpfs", "/tmp"], check=True)
    scratch = tempfile.mkdtemp(dir="/tmp")
    os.chmod(scratch, 0o755)
    with open("/etc/hosts", "rb") as file:
        original = file.read()
    hosts_file = lay_out_namespace(scratch, original)
    profile = os.path.join(scratch, "chromium")

    NameServer().start()
    sites = socketserver.ThreadingTCPServer((SITES, 80), Site)
    sites.daemon_threads = True
    threading.Thread(target=sites.serve_forever, daemon=True).start()

    def hosts():
        with open(hosts_file, "rb") as file:
            return file.read()

    programs = Programs(args, scratch)
    try:
        check(addresses("a.test") == [SITES], "before the block, a.test is the test site")
        check(curl_loads("a.test") and chromium_loads(args.chromium, profile, "a.test"),
              "before the block, curl and Chromium load a.test")
        check(programs.start_guard(), "the guard started by hand makes its socket")
        check(programs.start_server(), "the user's server runs")

        # A block of the listed site and of a path entry, which the hosts file cannot hold.
        started = time.time()
        check(programs.block(["a.test", "c.test/page"], 45), "the GUI's commands reach the server")
        check(wait_for(lambda: blocked("a.test"), 10), "a.test resolves to 0.0.0.0 and :: only")
        check(blocked("www.a.test"), "www.a.test too")
        check(addresses("b.test") == [SITES], "an unlisted site resolves as before")
        check(addresses("c.test") == [SITES], "a path entry is the extension's alone")
        check(not curl_loads("a.test") and curl_loads("b.test"), "curl loads b.test, not a.test")
        check(not chromium_loads(args.chromium, profile, "a.test"), "Chromium without any extension does not load a.test")
        check(chromium_loads(args.chromium, profile, "b.test"), "Chromium loads b.test")
        check(hosts().endswith(original), "every line of the administrator's stays as it was")

        # An administrator's edit during the block.
        with open(hosts_file, "ab") as file:
            file.write(b"10.9.8.7 nas.example\n")
        check(wait_for(lambda: hosts().startswith(b"# BEGIN hushwell-guard"), 5) and addresses("nas.example") == ["10.9.8.7"]
              and blocked("a.test"), "an administrator's edit is kept and the section stays first")

        # Hostile peers: nothing changes.
        before = hosts()
        for what, line, user in (
                ("garbage", b"\x00\xffnot json\n", None),
                ("a huge line", b'{"hosts": ["' + b"a" * (9 * 1024 * 1024) + b'"]', None),
                ("another user ending the block", b'{"hosts": [], "end": 0}\n', OTHER_USER),
                ("another user shortening it", b'{"hosts": ["a.test"], "end": 1}\n', OTHER_USER),
                ("a system account", b'{"hosts": ["b.test"], "end": 9999999999}\n', 999)):
            answer = ask_guard(line, user)
            check(hosts() == before and blocked("a.test") and addresses("b.test") == [SITES],
                  f"{what} changes nothing ({answer[:60]})")

        programs.kill_server()
        time.sleep(1.5)
        check(blocked("a.test"), "the block holds when the server is killed")
        programs.stop_guard()
        check(blocked("a.test"), "the block holds while the guard is stopped")
        check(programs.start_guard() and blocked("a.test"), "and when it is back")
        check(wait_for(lambda: not blocked("a.test"), started + 45 + 10 - time.time()) and time.time() >= started + 44,
              "the block lifts at its end, with no server running")
        check(hosts() == original + b"10.9.8.7 nas.example\n", "then the hosts file is what the administrator made it")
        check(curl_loads("a.test"), "and curl loads a.test again")

        # An early end waits; a block since restarted by the server holds until then.
        check(programs.start_server(), "the server runs again")
        check(programs.block(["a.test"], 600) and wait_for(lambda: blocked("a.test"), 10), "a new block")
        asked = time.monotonic()
        check(programs.tell_server("block-0"), "the GUI ends it early")
        time.sleep(1)
        check(blocked("a.test"), "an early end does not lift the block at once")
        check(wait_for(lambda: not blocked("a.test"), EARLY_END_DELAY + 5), "it lifts after the wait")
        check(time.monotonic() - asked >= EARLY_END_DELAY - 1, "not before the wait")
    finally:
        programs.dispose()
        sites.shutdown()
        for name in ("guard.log", "server.log"):
            path = os.path.join(scratch, name)
            if failures and os.path.exists(path):
                print(f"--- {name}\n" + open(path, errors="replace").read()[-4000:])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
