// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// JSON commands over a WebSocket, answered by id: the framing that both the Chrome DevTools
// protocol and WebDriver BiDi use. Events go to the listeners.
import WebSocket from "ws";

export class RpcSocket {
    constructor() {
        this.socket = null;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = new Set();
    }

    async open(url) {
        this.socket = new WebSocket(url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
        await new Promise((resolve, reject) => {
            this.socket.once("open", resolve);
            this.socket.once("error", reject);
        });
        this.socket.on("message", (data) => this.receive(JSON.parse(data.toString())));
        this.socket.on("close", () => {
            for (const { reject, method } of this.pending.values())
                reject(new Error(`${method}: the browser closed the connection`));
            this.pending.clear();
        });
        return this;
    }

    receive(message) {
        const waiting = message.id !== undefined ? this.pending.get(message.id) : undefined;
        if (!waiting) {
            for (const listener of this.listeners)
                listener(message);
            return;
        }
        this.pending.delete(message.id);
        // DevTools answers {error: {message}}, BiDi {type: "error", error, message}.
        if (message.error || message.type === "error") {
            const text = typeof message.error === "object" ? message.error.message
                                                              : `${message.error}: ${message.message}`;
            waiting.reject(new Error(`${waiting.method}: ${text}`));
        } else {
            waiting.resolve(message.result);
        }
    }

    // `extra` carries framing fields such as a DevTools session id. A browser that never answers
    // fails the call rather than the whole test run.
    call(method, params = {}, extra = {}, timeoutMs = 20000) {
        const id = this.nextId++;
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.pending.delete(id);
                reject(new Error(`${method}: no answer within ${timeoutMs} ms`));
            }, timeoutMs);
            const settle = (done) => (value) => {
                clearTimeout(timer);
                done(value);
            };
            this.pending.set(id, { resolve: settle(resolve), reject: settle(reject), method, sessionId: extra.sessionId });
            this.socket.send(JSON.stringify({ id, method, params, ...extra }));
        });
    }

    // Fails the calls waiting on a DevTools session that has ended: its target will never answer.
    dropSession(sessionId) {
        for (const [id, { reject, method, sessionId: of }] of this.pending) {
            if (of === sessionId) {
                this.pending.delete(id);
                reject(new Error(`${method}: the target has gone`));
            }
        }
    }

    onEvent(listener) {
        this.listeners.add(listener);
        return () => this.listeners.delete(listener);
    }

    close() {
        this.socket?.close();
    }
}
