// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The server's texts besides the block states, and the reports the extension sends it. Pure
// functions only: the background and the tests use them.
import { normalizeAddress } from "./hsrules.js";
// Written by the build from the server's own definitions.
import { ATTEMPTS_TODAY_PREFIX, ATTEMPT_PREFIX, BLOCK_END_PREFIX, WANT_BLOCK_END } from "./protocol.js";

// Asked once after the hello: the server then sends the block's end after every block state.
// A server that does not know it ignores it (and never sends anything it would answer).
export { WANT_BLOCK_END };

// What a text from the server is: {kind: "state", text} for a block state (the empty text or the
// list's JSON), {kind: "blockEnd", end} with the end in epoch seconds (null where it names none),
// {kind: "attemptsToday", host, count}, or {kind: "unreadable"} for one of these two that cannot be
// read, which is never taken for a state.
export function readServerText(text) {
    if (typeof text !== "string")
        return { kind: "unreadable" };
    if (text.startsWith(BLOCK_END_PREFIX)) {
        const digits = text.slice(BLOCK_END_PREFIX.length);
        if (!/^\d{1,20}$/.test(digits))
            return { kind: "unreadable" };
        // 0 is no block; an end past what a date can hold is no end a person could be told.
        const end = Number(digits);
        return { kind: "blockEnd", end: end > 0 && Number.isSafeInteger(end) ? end : null };
    }
    if (text.startsWith(ATTEMPTS_TODAY_PREFIX)) {
        let answer;
        try {
            answer = JSON.parse(text.slice(ATTEMPTS_TODAY_PREFIX.length));
        } catch {
            return { kind: "unreadable" };
        }
        const { host, count } = answer ?? {};
        if (typeof host !== "string" || host === "" || !Number.isSafeInteger(count) || count < 1)
            return { kind: "unreadable" };
        return { kind: "attemptsToday", host, count };
    }
    return { kind: "state", text };
}

// The host a person wanted on the blocked page for `address`, as the browser's address parser
// gives it (lower case, the ASCII form of a name, no trailing dot); null for no web address.
export function attemptHost(address) {
    const normal = normalizeAddress(address);
    return normal === null ? null : new URL(normal).hostname;
}

export function attemptText(host) {
    return ATTEMPT_PREFIX + host;
}
