// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The extension's part in the server's history without a browser: the server's texts besides the
// block states, the hosts it reports, the blocked page's texts of the block's end and of today's
// tries in both catalogues, and the background's reports and answers against a stand-in browser.
import assert from "node:assert/strict";
import { join } from "node:path";
import { describe, it } from "node:test";
import { pathToFileURL } from "node:url";

// Local times below are Berlin's, where the clocks go forward on 29 March 2026 at 02:00.
process.env.TZ = "Europe/Berlin";

const { catalogue, extensionDir, message } = await import("./lib/extension.mjs");
// The built copy, which holds the protocol.js the build writes.
const built = (file) => import(pathToFileURL(join(extensionDir("chromium"), file)));
const { blockEndMessage, localDay, textLocale, triesMessage } = await built("hsblockedtexts.js");
const { HistoryLink, PAGE_ASKS, PAGE_TOLD } = await built("historylink.js");
const { parseBlockState, isBlocked } = await built("hsrules.js");
const { WANT_BLOCK_END, attemptHost, readServerText } = await built("hswire.js");

const local = (year, month, day, hour, minute = 0) => new Date(year, month - 1, day, hour, minute).getTime();
const seconds = (ms) => ms / 1000;
const settled = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));

describe("the server's texts besides the block states", () => {
    const cases = [
        ["blockEnd-1772640000", { kind: "blockEnd", end: 1772640000 }],
        // No block, and an end no date can hold: nothing to tell.
        ["blockEnd-0", { kind: "blockEnd", end: null }],
        ["blockEnd-9223372036854775807", { kind: "blockEnd", end: null }],
        ["blockEnd-", { kind: "unreadable" }],
        ["blockEnd--5", { kind: "unreadable" }],
        ["blockEnd-12x", { kind: "unreadable" }],
        ['attemptsToday-{"count":3,"host":"a.example"}', { kind: "attemptsToday", host: "a.example", count: 3 }],
        ['attemptsToday-{"count":0,"host":"a.example"}', { kind: "unreadable" }],
        ['attemptsToday-{"count":2.5,"host":"a.example"}', { kind: "unreadable" }],
        ['attemptsToday-{"count":"3","host":"a.example"}', { kind: "unreadable" }],
        ['attemptsToday-{"count":3}', { kind: "unreadable" }],
        ["attemptsToday-null", { kind: "unreadable" }],
        ["attemptsToday-{", { kind: "unreadable" }],
        // Everything else is a block state, as before.
        ["", { kind: "state", text: "" }],
        ['{\n    "isWhite": false,\n    "sites": []\n}\n', { kind: "state", text: '{\n    "isWhite": false,\n    "sites": []\n}\n' }],
        ["not json", { kind: "state", text: "not json" }],
    ];
    for (const [text, expected] of cases) {
        it(`reads ${JSON.stringify(text)}`, () => {
            assert.deepEqual(readServerText(text), expected);
        });
    }
});

describe("the host an attempt names", () => {
    const cases = [
        ["http://WWW.News.example./today?x=1#top", "www.news.example"],
        ["https://пример.рф/", "xn--e1afmkfd.xn--p1ai"],
        ["http://[::1]:8080/x", "[::1]"],
        ["http://192.168.0.1/", "192.168.0.1"],
        ["view-source:http://a.example/", "a.example"],
        ["about:blank", null],
        ["javascript:alert(1)", null],
        ["not an address", null],
    ];
    for (const [address, host] of cases) {
        it(`${address}: ${host}`, () => {
            assert.equal(attemptHost(address), host);
        });
    }
});

describe("until when the blocked page says the site is blocked", () => {
    const now = local(2026, 3, 4, 12, 0);
    const cases = [
        ["later today", now, local(2026, 3, 4, 17, 30), "en", "blockedUntilToday", ["5:30 PM"]],
        ["later today", now, local(2026, 3, 4, 17, 30), "ru", "blockedUntilToday", ["17:30"]],
        ["just before midnight", now, local(2026, 3, 4, 23, 59), "ru", "blockedUntilToday", ["23:59"]],
        ["tomorrow", now, local(2026, 3, 5, 9, 0), "en", "blockedUntilTomorrow", ["9:00 AM"]],
        ["tomorrow, a British reader", now, local(2026, 3, 5, 17, 30), "en-GB", "blockedUntilTomorrow", ["17:30"]],
        ["in ten days", now, local(2026, 3, 14, 9, 0), "en", "blockedUntilDate", ["March 14", "9:00 AM"]],
        ["in ten days", now, local(2026, 3, 14, 9, 0), "ru", "blockedUntilDate", ["14 марта", "9:00"]],
        ["next year", now, local(2027, 1, 2, 9, 0), "ru", "blockedUntilDate", ["2 января 2027 г.", "9:00"]],
        // The day the clocks go forward has 23 hours, and still one date.
        ["tomorrow, 23 hours on", local(2026, 3, 28, 23, 30), local(2026, 3, 29, 23, 30), "ru", "blockedUntilTomorrow", ["23:30"]],
        ["today, on the short day", local(2026, 3, 29, 0, 10), local(2026, 3, 29, 23, 50), "ru", "blockedUntilToday", ["23:50"]],
        ["the day after tomorrow, 24 hours on", local(2026, 3, 28, 23, 30), local(2026, 3, 30, 0, 30), "ru", "blockedUntilDate",
            ["30 марта", "0:30"]],
    ];
    for (const [what, at, end, locale, key, values] of cases) {
        it(`${what} (${locale})`, () => {
            const said = blockEndMessage(seconds(end), at, locale);
            assert.deepEqual({ ...said, values: said.values.map((value) => value.replace(/\s/g, " ")) }, { key, values });
        });
    }
    for (const [what, end] of [["no end", null], ["the end of no block", 0], ["an end that has passed", seconds(now) - 60],
        ["the end itself", seconds(now)], ["an end past what a date holds", 8.64e12 + 1]]) {
        it(`says nothing for ${what}`, () => {
            assert.equal(blockEndMessage(end, now, "en"), null);
        });
    }

    it("writes dates in the browser's form of the catalogue's language, else in the catalogue's", () => {
        assert.deepEqual([textLocale("en-GB", "en"), textLocale("en_US", "en"), textLocale("ru", "ru"),
            textLocale("de-DE", "en"), textLocale("", "ru"), textLocale("x-?", "en")], ["en-GB", "en-US", "ru", "en", "ru", "en"]);
    });
});

describe("how often the blocked page says the site was tried today", () => {
    const russian = [[1, "one"], [2, "few"], [4, "few"], [5, "many"], [11, "many"], [12, "many"], [14, "many"], [20, "many"],
        [21, "one"], [22, "few"], [25, "many"], [101, "one"], [111, "many"], [1000, "many"]];
    for (const [count, form] of russian) {
        it(`ru: ${count}`, () => {
            const said = triesMessage(count, "ru");
            assert.equal(said.key, `blockedTries_${form}`);
            assert.equal(message("ru", said.key, ...said.values).replace(/\s/g, " "),
                `Сегодня вы пытались открыть этот сайт ${count.toLocaleString("ru").replace(/\s/g, " ")} ${
                    form === "few" ? "раза" : "раз"}.`);
        });
    }
    for (const [count, text] of [[1, "You have tried to open this site once today."],
        [2, "You have tried to open this site 2 times today."], [1000, "You have tried to open this site 1,000 times today."]]) {
        it(`en: ${count}`, () => {
            const said = triesMessage(count, "en", "en-US");
            assert.equal(message("en", said.key, ...said.values), text);
        });
    }

    it("has every plural form each catalogue's language takes, and names that language", () => {
        for (const locale of ["en", "ru"]) {
            const messages = catalogue(locale);
            assert.equal(messages.blockedLanguage.message, locale);
            for (const form of new Intl.PluralRules(locale).resolvedOptions().pluralCategories)
                assert.ok(`blockedTries_${form}` in messages, `${locale}: blockedTries_${form}`);
        }
    });
});

// The background's link to the history against a stand-in browser: messages as the blocked pages
// send them, texts as the server sends them.
describe("the background's reports", () => {
    const PAGE = "chrome-extension://id/blocked.html";
    const listed = parseBlockState(JSON.stringify({ isWhite: false, sites: ["a.example"] }));
    const start = () => {
        const said = [];
        const told = [];
        const stored = [];
        const own = new Set();
        const api = {
            runtime: { id: "ours", sendMessage: async (text) => told.push(text) },
            storage: { local: { set: async (items) => stored.push(items) } },
        };
        const check = {
            blocks: (address) => isBlocked(listed, address),
            isBlockedPage: (url) => url.startsWith(PAGE),
            sentItself: (tabId) => own.delete(tabId),
        };
        const link = new HistoryLink(api, check, { answerMs: 50, endWaitMs: 50 });
        // What one page asks; resolves with what it is answered, undefined when it is not.
        const ask = (address, { report = true, tab = { id: 1, incognito: false }, frameId = 0, url = `${PAGE}#${address}`,
            id = "ours" } = {}) => new Promise((resolve) => {
            if (!link.onPageMessage({ type: PAGE_ASKS, address, report }, { id, url, tab, frameId }, resolve))
                resolve(undefined);
        });
        return { link, said, told, stored, own, ask, send: (text) => said.push(text) };
    };

    it("reports once the server has shown it knows reports, those made before it too", async () => {
        const t = start();
        const early = t.ask("http://www.a.example/x");
        t.link.connected(t.send);
        assert.deepEqual(t.said, [WANT_BLOCK_END]);
        // The block state is for the background's rules; only the end shows the server knows more.
        assert.equal(t.link.heard('{"isWhite": false, "sites": ["a.example"]}'), false);
        assert.deepEqual(t.said, [WANT_BLOCK_END]);
        assert.equal(t.link.heard("blockEnd-1772640000"), true);
        assert.deepEqual(t.said, [WANT_BLOCK_END, "attempt-www.a.example"]);
        assert.equal(t.link.heard('attemptsToday-{"count":4,"host":"www.a.example"}'), true);
        assert.deepEqual(await early, { count: 4 });
        assert.deepEqual(t.told, [{ type: PAGE_TOLD, host: "www.a.example", count: 4 }]);
        assert.deepEqual(t.stored, [{ blockEnd: 1772640000 }]);
    });

    it("reports nothing for what is no new attempt, and tells those pages the last count", async () => {
        const t = start();
        t.link.connected(t.send);
        t.link.heard("blockEnd-1772640000");
        const asked = t.ask("http://a.example/");
        t.link.heard('attemptsToday-{"count":2,"host":"a.example"}');
        await asked;
        t.own.add(7);
        const answers = await Promise.all([
            // Reloaded or come back to.
            t.ask("http://a.example/", { report: false }),
            // Sent there by the check of its own accord: open on the site as the block began.
            t.ask("http://a.example/", { tab: { id: 7, incognito: false } }),
            // A private window.
            t.ask("http://a.example/", { tab: { id: 2, incognito: true } }),
            // Not a tab's page, no page of ours, no address the block covers, another extension.
            t.ask("http://a.example/", { frameId: 3 }),
            t.ask("http://a.example/", { url: "chrome-extension://id/popup.html" }),
            t.ask("http://c.example/"),
            t.ask("about:blank"),
            t.ask("http://a.example/", { id: "other" }),
        ]);
        assert.deepEqual(answers.map((answer) => (answer === undefined ? "none" : answer.count)), [2, 2, null, null, "none", null, null, "none"]);
        assert.deepEqual(t.said, [WANT_BLOCK_END, "attempt-a.example"]);
    });

    it("answers a page the server does not answer with the last count known, and none of another day", async () => {
        const t = start();
        t.link.connected(t.send);
        t.link.heard("blockEnd-0");
        assert.deepEqual(await t.ask("http://a.example/"), { count: null });
        t.link.heard('attemptsToday-{"count":5,"host":"a.example"}');
        assert.deepEqual(await t.ask("http://a.example/"), { count: 5 });
        t.link.counts.day = localDay(local(2026, 3, 3, 12));
        assert.deepEqual(await t.ask("http://a.example/"), { count: null });
    });

    it("sends no reports to a server that never shows it knows them, and keeps no end from another server", async () => {
        const t = start();
        t.link.connected(t.send);
        t.link.heard("blockEnd-1772640000");
        t.link.disconnected();
        t.ask("http://a.example/");
        // A server from before the history ignores the question.
        t.link.connected(t.send);
        await settled(100);
        assert.deepEqual(t.said, [WANT_BLOCK_END, WANT_BLOCK_END]);
        assert.deepEqual(t.stored, [{ blockEnd: 1772640000 }, { blockEnd: null }]);
    });
});
