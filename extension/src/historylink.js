// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The background's part in the server's history, and what the blocked page learns of it: a
// report (`attempt-<host>`) for each blocked page a person is shown, today's count of them per
// host, which the server answers each report with, and the block's end, which the server sends
// after every block state once asked (`wantBlockEnd`) and the blocked page tells. Private and
// incognito windows report nothing: the history would keep what a person did there.
import { localDay } from "./hsblockedtexts.js";
import { WANT_BLOCK_END, attemptHost, attemptText, readServerText } from "./hswire.js";

// The blocked page asks with PAGE_ASKS and hears each new count with PAGE_TOLD.
export const PAGE_ASKS = "hushwell-attempt";
export const PAGE_TOLD = "hushwell-attempts-today";

// Reports made before a server that knows them is connected (a background woken by the very page
// that reports, a server starting) wait this long, and no more than so many.
const QUEUE_MS = 10000;
const QUEUE_MAX = 100;
// How long a reporting page waits for its new count before it is told the last one known.
const ANSWER_MS = 3000;
// A server that knows the block's end sends it at once when asked; one that has sent none by
// then knows none, and an end stored from another is no longer told.
const END_WAIT_MS = 3000;

export class HistoryLink {
    // `check`: the navigation check, which knows the state and its own sends. `timing` shortens the
    // waits in tests.
    constructor(api, check, { answerMs = ANSWER_MS, endWaitMs = END_WAIT_MS } = {}) {
        this.api = api;
        this.check = check;
        this.answerMs = answerMs;
        this.endWaitMs = endWaitMs;
        // The open socket's send, once the server has shown it knows reports (its first block end);
        // before that, the send of a socket that has said its hello.
        this.send = null;
        this.helloSend = null;
        this.queue = [];
        this.endTimer = null;
        this.storedEnd = undefined;
        // Today's counts per host, as the server last told them.
        this.counts = { day: "", hosts: new Map() };
        // Host → the pages waiting for its count.
        this.waiting = new Map();
    }

    // A socket has said its hello; `send` sends on it.
    connected(send) {
        this.send = null;
        this.helloSend = send;
        send(WANT_BLOCK_END);
        clearTimeout(this.endTimer);
        this.endTimer = setTimeout(() => this.storeEnd(null), this.endWaitMs);
    }

    disconnected() {
        this.send = null;
        this.helloSend = null;
        clearTimeout(this.endTimer);
    }

    // A text from the server: true when it was one of the history's rather than a block state.
    heard(text) {
        const said = readServerText(text);
        if (said.kind === "blockEnd") {
            clearTimeout(this.endTimer);
            this.storeEnd(said.end);
            if (this.send === null && this.helloSend !== null) {
                this.send = this.helloSend;
                this.flush();
            }
        } else if (said.kind === "attemptsToday") {
            this.told(said.host, said.count);
        }
        return said.kind !== "state";
    }

    storeEnd(end) {
        if (end === this.storedEnd)
            return;
        this.storedEnd = end;
        this.api.storage.local.set({ blockEnd: end }).catch(() => {});
    }

    // A runtime message; as runtime.onMessage takes it: true when `respond` is called later.
    onPageMessage(message, sender, respond) {
        if (message?.type !== PAGE_ASKS || sender.id !== this.api.runtime.id || !this.check.isBlockedPage(sender.url)
            || typeof message.address !== "string")
            return false;
        const tab = sender.tab;
        const host = attemptHost(message.address);
        // What the page was sent for must be blocked now, or it goes on by itself. A private tab is
        // told nothing either: its page says that nothing is kept of it.
        if (!tab || tab.incognito || sender.frameId !== 0 || host === null || !this.check.blocks(message.address)) {
            respond({ count: null });
            return false;
        }
        // The check's own sends, and the page reloaded or come back to, are no new attempt.
        if (this.check.sentItself(tab.id) || message.report !== true) {
            respond({ count: this.countOf(host) });
            return false;
        }
        this.report(host);
        const waiting = this.waiting.get(host) ?? new Set();
        this.waiting.set(host, waiting);
        const entry = {
            respond,
            timer: setTimeout(() => {
                waiting.delete(entry);
                if (waiting.size === 0 && this.waiting.get(host) === waiting)
                    this.waiting.delete(host);
                respond({ count: this.countOf(host) });
            }, this.answerMs),
        };
        waiting.add(entry);
        return true;
    }

    report(host) {
        const text = attemptText(host);
        if (this.send !== null && this.trySend(text))
            return;
        this.queue.push({ text, at: Date.now() });
        if (this.queue.length > QUEUE_MAX)
            this.queue.shift();
    }

    flush() {
        const now = Date.now();
        const fresh = this.queue.filter((entry) => now - entry.at < QUEUE_MS);
        this.queue = [];
        for (const { text } of fresh)
            this.trySend(text);
    }

    trySend(text) {
        try {
            this.send(text);
            return true;
        } catch {
            return false;
        }
    }

    countOf(host) {
        return this.counts.day === localDay(Date.now()) ? this.counts.hosts.get(host) ?? null : null;
    }

    told(host, count) {
        const day = localDay(Date.now());
        if (this.counts.day !== day)
            this.counts = { day, hosts: new Map() };
        this.counts.hosts.set(host, count);
        for (const entry of this.waiting.get(host) ?? []) {
            clearTimeout(entry.timer);
            entry.respond({ count });
        }
        this.waiting.delete(host);
        // Other blocked pages of the host count along.
        this.api.runtime.sendMessage({ type: PAGE_TOLD, host, count }).catch(() => {});
    }
}
