// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The extension's reading of block-state texts and the rules it makes of them, and its navigation
// check against a stand-in browser, without a real one; and the facts its files must agree on
// (catalogues, identity).
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import {
    HOSTS_PER_RULE, buildRules, coveringSite, isBlocked, normalizeAddress, parseBlockState, parseSite,
} from "../../extension/src/hsrules.js";
import { NavigationCheck } from "../../extension/src/navigation.js";
import { catalogue, extensionDir, identity } from "./lib/extension.mjs";

const source = fileURLToPath(new URL("../../extension/src/", import.meta.url));
const PAGE = "chrome-extension://id/blocked.html";
const state = (isWhite, sites) => parseBlockState(JSON.stringify({ isWhite, sites }));

describe("site entries", () => {
    const cases = [
        ["example.com", "example.com", ""],
        ["  https://Example.COM/  ", "example.com", ""],
        ["HTTP://www.example.com/News", "example.com", "/News"],
        // A www. entry means the site; a name that is only "www." and one more label stays.
        ["www.site.example", "site.example", ""],
        ["www.com", "www.com", ""],
        ["www2.example.com", "www2.example.com", ""],
        ["example.com/fe%65d//x", "example.com", "/feed/x"],
        ["ftp://example.com/a b", "example.com", "/a%20b"],
        ["example.com/find?q=1", "example.com", "/find?q=1"],
        // Paths as a server reads them: escapes decoded, dot segments resolved, no trailing slash.
        ["example.org/area/", "example.org", "/area"],
        ["example.org/area//", "example.org", "/area"],
        ["example.org/secret%2F", "example.org", "/secret"],
        ["example.org/x%2F..%2Fsecret", "example.org", "/secret"],
        ["example.org/%61rea/./", "example.org", "/area"],
        ["example.org/a%3Fb", "example.org", "/a%3Fb"],
        ["example.org/find/?q=%61", "example.org", "/find?q=a"],
        ["example.org/?q=1", "example.org", "/?q=1"],
        ["example.org/x/..", "example.org", ""],
        ["пример.рф/путь", "xn--e1afmkfd.xn--p1ai", "/%D0%BF%D1%83%D1%82%D1%8C"],
        ["*.example.com", "example.com", ""],
        ["example.com.", "example.com", ""],
        ["example.com:8080/x", "example.com", "/x"],
    ];
    for (const [text, host, path] of cases) {
        it(`reads ${JSON.stringify(text)}`, () => {
            assert.deepEqual(parseSite(text), { text: text.trim(), host, path });
        });
    }
    // Plain host names take a short way; a leading space sends the same text the long way, through
    // the URL parser, which must read it alike.
    const plain = ["a.b", "site123.test", "a-b.c-d.example", "-a-.b-", "a--b.example", "0x1.example", "1.2.3.x",
        "1.2.3.4", "1.0x2", "127.1", "a.0x1f", "a.123", "xn--e1afmkfd.xn--p1ai", "xn--abc.com", "a.xn--zz",
        "www.example.com", "www.com", "wwwx.com", "Example.com", "a.b.", "a..b", ".a.b", "a.b-", "x"];
    for (let i = 0; i < 200; ++i)
        plain.push(`${"abz09-.".charAt(i % 7)}${i.toString(36)}.${(i * 7919).toString(36)}${i % 3 ? "x" : ""}`);
    it("reads plain host names as the URL parser reads them", () => {
        for (const text of plain)
            assert.deepEqual(parseSite(text), parseSite(` ${text}`), text);
    });
    const refused = ["", "   ", "not a site", "user@example.com", "exa..mple.com", "http://", "a_b c.com", 42, null];
    for (const bad of refused) {
        it(`refuses ${JSON.stringify(bad)}`, () => {
            assert.equal(parseSite(bad), null);
        });
    }
});

describe("block-state texts", () => {
    const cases = [
        ["", { block: false, isWhite: false, sites: 0, problems: [] }],
        ["{}", { block: true, isWhite: false, sites: 0, problems: [] }],
        ['{"isWhite": true, "sites": ["a.com", "A.com", "https://a.com/", "b.com/x"]}',
            { block: true, isWhite: true, sites: 2, problems: [] }],
        ["not json", { block: true, isWhite: false, sites: 0, problems: ["notJson"] }],
        ['["a.com"]', { block: true, isWhite: false, sites: 0, problems: ["notObject"] }],
        ["null", { block: true, isWhite: false, sites: 0, problems: ["notObject"] }],
        ['{"sites": "a.com"}', { block: true, isWhite: false, sites: 0, problems: ["badSiteList"] }],
        ['{"isWhite": "true", "sites": ["a.com", 7, "", "b c"]}',
            { block: true, isWhite: false, sites: 1, problems: ["badWhiteFlag", "badSites"] }],
    ];
    for (const [text, expected] of cases) {
        it(`reads ${JSON.stringify(text)}`, () => {
            const parsed = parseBlockState(text);
            assert.deepEqual({ ...parsed, sites: parsed.sites.length, problems: parsed.problems.map((p) => p.code) },
                expected);
        });
    }
    // Repeats in every form, plain hosts after the long way and before it, many enough to fill the
    // look-up table of repeats well past its first slots.
    it("keeps the first entry of each host and path, in the list's order", () => {
        const hosts = Array.from({ length: 3000 }, (_, i) => `site${i}.test`);
        const firsts = ["HTTPS://B.example/", ...hosts, ...hosts.map((host) => `${host}/x`)];
        const repeats = ["b.example", "www.b.example", ...hosts.map((host) => `https://www.${host}/`),
            ...hosts.map((host) => `${host}/x/`), ...hosts];
        const parsed = parseBlockState(JSON.stringify({ sites: [...firsts, ...repeats] }));
        assert.deepEqual(parsed.sites.map((site) => site.text), firsts);
    });
    it("counts the entries it skipped", () => {
        assert.deepEqual(parseBlockState('{"sites": [1, 2, "a.com"]}').problems, [{ code: "badSites", count: 2 }]);
    });
});

describe("rules", () => {
    it("makes nothing while no block runs", () => {
        assert.deepEqual(buildRules(parseBlockState(""), PAGE), { rules: [], dropped: 0, pageRules: 0 });
    });

    it("packs hosts into few rules and gives each path entry its own, pages first, then frames", () => {
        const hosts = Array.from({ length: 2500 }, (_, i) => `site${i}.com`);
        const list = state(false, [...hosts, "b.com/news", "b.com/find?q="]);
        const { rules, dropped, pageRules } = buildRules(list, PAGE);
        assert.equal(dropped, 0);
        // The pages' rules may go to the browser ahead of the frames'.
        assert.equal(pageRules, 5);
        assert.deepEqual(rules.map((rule) => [rule.action.type, rule.condition.resourceTypes.join(),
            rule.condition.requestDomains?.length]), [
            ["redirect", "main_frame", HOSTS_PER_RULE], ["redirect", "main_frame", HOSTS_PER_RULE],
            ["redirect", "main_frame", 500], ["redirect", "main_frame", 1], ["redirect", "main_frame", 1],
            ["block", "sub_frame", HOSTS_PER_RULE], ["block", "sub_frame", HOSTS_PER_RULE], ["block", "sub_frame", 500],
            ["block", "sub_frame", 1], ["block", "sub_frame", 1],
        ]);
        assert.deepEqual(rules.map((rule) => rule.id), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
        for (const rule of rules.slice(0, 5))
            assert.equal(rule.action.redirect.regexSubstitution, `${PAGE}#\\0`);
        // Only the pages' host rules need an expression, for the blocked page's substitution.
        assert.ok(rules.slice(5, 8).every((rule) => rule.condition.regexFilter === undefined));
        const news = new RegExp(rules[3].condition.regexFilter, "i");
        for (const url of ["http://b.com/news", "https://www.b.com:8443/News/x", "http://b.com/news?x",
            "http://b.com/news%2Fx", "http://b.com/news%3fx"])
            assert.ok(news.test(url), url);
        for (const url of ["http://b.com/newspaper", "http://b.com/news.html", "http://b.com/x/news", "http://b.com/news%41"])
            assert.ok(!news.test(url), url);
        assert.ok(new RegExp(rules[4].condition.regexFilter).test("http://b.com/find?q=cats"));
        assert.equal(rules[8].condition.regexFilter, rules[3].condition.regexFilter);
    });

    it("turns a white list into one redirect and one frame block under higher-priority exceptions", () => {
        const { rules, pageRules } = buildRules(state(true, ["a.com", "b.com/news"]), PAGE);
        // Without its exceptions the redirect would block every page: the rules go as one.
        assert.equal(pageRules, rules.length);
        assert.deepEqual(rules.map((rule) => [rule.action.type, rule.priority, rule.condition.resourceTypes.join()]),
            [["redirect", 1, "main_frame"], ["block", 1, "sub_frame"], ["allow", 2, "main_frame,sub_frame"],
                ["allow", 2, "main_frame,sub_frame"]]);
        assert.equal(rules[0].condition.regexFilter, "^https?://.*$");
        assert.deepEqual(Object.keys(rules[1].condition), ["resourceTypes"]);
        assert.deepEqual(rules[2].condition.requestDomains, ["a.com"]);
    });

    it("stays within the browser's limits and counts what did not fit", () => {
        const hosts = Array.from({ length: 3500 }, (_, i) => `site${i}.com`);
        const paths = ["b.com/one", "b.com/two", `b.com/${"x".repeat(200)}`, "b.com/a*b"];
        // Two expressions: both go to hosts, so the paths fall back to URL filters.
        const { rules, dropped } = buildRules(state(false, [...hosts, ...paths]), PAGE, { rules: 4, regexRules: 2 });
        assert.equal(rules.length, 4);
        assert.deepEqual(rules.slice(2).map((rule) => rule.condition.urlFilter), ["||b.com/one^", "||b.com/two^"]);
        assert.equal(dropped, 1500 + 2);
    });

    it("keeps long paths out of expressions", () => {
        const { rules } = buildRules(state(false, [`b.com/${"x".repeat(200)}`, "b.com/a*b"]), PAGE);
        assert.equal(rules[0].condition.urlFilter, `||b.com/${"x".repeat(200)}^`);
        assert.equal(rules[1].condition.regexFilter,
            "^https?://[^/?#]+/a\\*b(?:(?:[^A-Za-z0-9_.%-]|%2[Ff]|%3[Ff]).*)?$");
    });
});

describe("addresses as the browser will use them", () => {
    const cases = [
        ["http://News.Example./", "http://news.example/"],
        ["https://example.org./feed", "https://example.org/feed"],
        ["http://news.example%2E/", "http://news.example/"],
        ["http://example.org/fe%65d", "http://example.org/feed"],
        ["http://example.org//feed///x", "http://example.org/feed/x"],
        ["http://example.org/a%2fb%7E?q=%61%26", "http://example.org/a/b~?q=a%26"],
        // The path as a server reads it, written back so that it reads the same.
        ["http://example.org/secret%2F", "http://example.org/secret/"],
        ["http://example.org/x%2F..%2Fsecret", "http://example.org/secret"],
        ["http://example.org/area/..%2Fsecret", "http://example.org/secret"],
        ["http://example.org/%2e%2E/%61rea/", "http://example.org/area/"],
        ["http://example.org/a%3Fb%23c%25d", "http://example.org/a%3Fb%23c%25d"],
        ["http://example.org/caf%E9/%C3%A9", "http://example.org/caf%E9/%C3%A9"],
        ["filesystem:http://a.example/temporary/page.html", "http://a.example/"],
        ["filesystem:null/x", null],
        ["http://example.org:8080/x#part", "http://example.org:8080/x"],
        ["http://пример.рф/", "http://xn--e1afmkfd.xn--p1ai/"],
        ["view-source:http://a.example/x", "http://a.example/x"],
        [`about:reader?url=${encodeURIComponent("https://a.example/story?id=1")}`, "https://a.example/story?id=1"],
        ["blob:http://a.example/0f1e-2d3c", "http://a.example/"],
        ["blob:null/0f1e", null],
        ["data:text/html,<p>x", null],
        ["about:blank", null],
        ["chrome-extension://abc/blocked.html", null],
        ["not an address", null],
    ];
    for (const [url, address] of cases) {
        it(`reads ${url}`, () => {
            assert.equal(normalizeAddress(url), address);
        });
    }

    it("finds the entry that covers an address, the most specific host first", () => {
        const many = state(false, [...Array.from({ length: 10000 }, (_, i) => `site${i}.com`), "b.com/news", "x.b.com"]);
        assert.equal(coveringSite(many, "http://b.com/news/x").text, "b.com/news");
        assert.equal(coveringSite(many, "https://www.site9999.com/page").text, "site9999.com");
        assert.equal(coveringSite(many, "http://y.x.b.com/news").text, "x.b.com");
        assert.equal(coveringSite(many, "http://b.com/"), null);
    });
});

describe("which addresses a state blocks", () => {
    const list = state(false, ["a.com", "b.com/news", "пример.рф"]);
    const white = state(true, ["a.com", "b.com/news"]);
    const secret = state(false, ["e.org/secret", "e.org/area/"]);
    const area = state(true, ["e.org/area/", "allowed.example"]);
    const cases = [
        [list, "http://a.com/", true],
        [list, "https://www.a.com:8443/x?y", true],
        [list, "http://ba.com/", false],
        [list, "http://b.com/news/today", true],
        [list, "http://b.com/news?page=2", true],
        [list, "http://b.com/newspaper", false],
        [list, "http://b.com/NEWS/x", true],
        [list, "http://b.com/", false],
        [list, "http://xn--e1afmkfd.xn--p1ai/", true],
        [list, "ftp://a.com/", false],
        [white, "http://www.a.com/", false],
        [white, "http://b.com/news/x", false],
        [white, "http://b.com/", true],
        [white, "https://c.com/", true],
        [white, "about:blank", false],
        [list, "http://a.com./", true],
        [list, "http://b.com/n%65ws", true],
        [list, "http://b.com//news", true],
        [list, "view-source:http://a.com/", true],
        [list, "blob:http://www.a.com/1-2", true],
        [white, "about:reader?url=http%3A%2F%2Fc.com%2F", true],
        [white, "data:text/html,x", false],
        [parseBlockState(""), "http://a.com/", false],
        // Escapes and dot segments as a server reads them.
        [secret, "http://e.org/secret%2F", true],
        [secret, "http://e.org/x%2F..%2Fsecret", true],
        [secret, "http://e.org/%73ecret/x", true],
        [secret, "http://e.org/secret%2541", false],
        [secret, "http://e.org/secretary", false],
        [secret, "http://e.org/area", true],
        [secret, "http://e.org/area?x", true],
        [secret, "http://e.org/areas", false],
        [area, "http://e.org/area/..%2Fsecret", true],
        [area, "http://e.org/area/x/%2E%2E/%2E%2E/secret", true],
        [area, "http://e.org/%61rea/", false],
        [area, "http://e.org/area", false],
        [area, "http://allowed.example./", false],
        [area, "http://allowed.example%2E/x", false],
        [list, "filesystem:http://a.com/temporary/page.html", true],
        // A state stored by an older version kept the trailing slash.
        [{ block: true, isWhite: false, sites: [{ text: "e.org/area/", host: "e.org", path: "/area/" }] },
            "http://e.org/area", true],
    ];
    for (const [s, url, blocked] of cases) {
        it(`${s.isWhite ? "white list" : s.block ? "block list" : "no block"}: ${url}`, () => {
            assert.equal(isBlocked(s, url), blocked);
        });
    }
});

// A browser as the navigation check sees it. Tabs by id: {url, frameUrl (frame 7), origin (what a
// script in an about:blank page reads), asks (its page asks before it is left, and the person
// stays), discarded}. Firefox's ways (`firefox`): a frame's document may refuse a script for a
// while (`refusals` attempts), no tab is discarded; Chromium's: a discarded tab gets a new id.
function fakeBrowser({ firefox = true, refusals = 0, tabs }) {
    const listeners = {};
    const event = (name) => ({ addListener: (listener) => { listeners[name] = listener; } });
    const browser = { refusals, tabs: new Map(Object.entries(tabs).map(([id, tab]) => [Number(id), { ...tab }])),
        updates: [], erased: [] };
    const tab = (id) => {
        const found = browser.tabs.get(id);
        if (!found)
            throw new Error(`No tab with id: ${id}`);
        return found;
    };
    browser.api = {
        runtime: { id: "id", ...(firefox ? { getBrowserInfo: () => Promise.resolve({}) } : {}) },
        webNavigation: {
            onCommitted: event("committed"), onHistoryStateUpdated: event("history"),
            onErrorOccurred: event("error"), onCreatedNavigationTarget: event("opened"),
            getFrame: async ({ tabId, frameId }) => ({ frameId, url: frameId === 0 ? tab(tabId).url : tab(tabId).frameUrl }),
            getAllFrames: async ({ tabId }) => [{ frameId: 0, url: tab(tabId).url },
                ...(tab(tabId).frameUrl ? [{ frameId: 7, url: tab(tabId).frameUrl }] : [])],
        },
        tabs: {
            onUpdated: event("updated"),
            get: async (id) => ({ id, ...tab(id) }),
            query: async () => [...browser.tabs].map(([id, found]) => ({ id, ...found })),
            discard: async (id) => {
                if (firefox)
                    throw new Error("not in this browser");
                const discarded = { ...tab(id), asks: false, discarded: true };
                browser.tabs.delete(id);
                browser.tabs.set(id + 100, discarded);
                return { id: id + 100, ...discarded };
            },
            update: async (id, { url, loadReplace }) => {
                if (tab(id).asks)
                    return;
                browser.updates.push(url);
                tab(id).url = url;
                tab(id).replaced = loadReplace === true;
            },
        },
        scripting: {
            executeScript: async ({ target: { tabId, frameIds: [frameId] = [0] }, world, args: [address] = [] }) => {
                if (browser.refusals-- > 0)
                    throw new Error("Missing host permission for the tab or frames");
                if (world === "MAIN") {
                    // Erases the page's own listeners.
                    tab(tabId).asks = false;
                    browser.erased.push(tabId);
                    return [{ frameId, result: null }];
                }
                if (address === undefined)
                    return [{ frameId, result: tab(tabId).origin ?? "null" }];
                if (frameId === 0)
                    tab(tabId).url = address;
                else
                    tab(tabId).frameUrl = address;
                return [{ frameId, result: true }];
            },
        },
    };
    browser.fire = (name, details) => listeners[name]({ tabId: 1, ...details });
    return browser;
}

describe("the navigation check", () => {
    const listed = state(false, ["a.com"]);
    const start = (browser, page = PAGE) => {
        const check = new NavigationCheck(browser.api, page);
        check.setState(listed);
        check.listen(Promise.resolve());
        return check;
    };
    const settled = (ms = 1500) => new Promise((resolve) => setTimeout(resolve, ms));

    it("empties a listed frame once its document takes a script, and keeps the page", async () => {
        const browser = fakeBrowser({ refusals: 3, tabs: { 1: { url: "http://c.com/", frameUrl: "http://a.com/in" } } });
        start(browser);
        browser.fire("committed", { frameId: 7, url: "http://a.com/in" });
        browser.fire("committed", { frameId: 7, url: "http://a.com/in" });
        await settled();
        assert.equal(browser.tabs.get(1).frameUrl, "about:blank");
        assert.deepEqual(browser.updates, []);
    });

    it("sends the tab away when a listed frame never takes a script", async () => {
        const browser = fakeBrowser({ refusals: Infinity,
            tabs: { 1: { url: "http://c.com/", frameUrl: "http://a.com/in" } } });
        start(browser);
        browser.fire("committed", { frameId: 7, url: "http://a.com/in" });
        await settled();
        assert.deepEqual(browser.updates, [`${PAGE}#http://a.com/in`]);
    });

    // Firefox 140 refuses the rules' redirect of a load that a data: page started: the tab stays
    // empty on the data: page unless the check sends it on.
    const failures = [
        ["a refused redirect", { frameId: 0, url: "http://a.com/x", error: "Error code 2152924148" }, true],
        ["an unreachable listed site", { frameId: 0, url: "http://a.com/x", error: "net::ERR_CONNECTION_REFUSED" }, true],
        ["the rules' redirect, which Firefox reports as an abort", { frameId: 0, url: "http://a.com/x", error: "Error code 2152398850" }, false],
        ["a load Chromium stopped", { frameId: 0, url: "http://a.com/x", error: "net::ERR_ABORTED" }, false],
        ["an unlisted site", { frameId: 0, url: "http://c.com/x", error: "Error code 2152924148" }, false],
        ["a frame", { frameId: 7, url: "http://a.com/x", error: "Error code 2152924148" }, false],
    ];
    for (const [what, details, sent] of failures) {
        it(`after a failed load: ${what} ${sent ? "sends the tab to the blocked page" : "leaves the tab"}`, async () => {
            const browser = fakeBrowser({ tabs: { 1: { url: "data:text/html,x" } } });
            start(browser);
            browser.fire("error", details);
            await settled(50);
            assert.deepEqual(browser.updates, sent ? [`${PAGE}#http://a.com/x`] : []);
        });
    }

    // A page whose person answers "Stay" when it asks before it is left.
    for (const firefox of [true, false]) {
        it(`sends a page that asks before it is left all the same (${firefox ? "Firefox" : "Chromium"})`, async () => {
            const browser = fakeBrowser({ firefox, tabs: { 1: { url: "http://a.com/draft", asks: true } } });
            await start(browser).redirectOpenTabs();
            const [[id, tab]] = [...browser.tabs];
            assert.equal(tab.url, `${PAGE}#http://a.com/draft`);
            // Chromium discards the tab (a new id), Firefox removes the page's listeners and replaces
            // its place in the tab's history.
            assert.deepEqual([id, tab.replaced, browser.erased], firefox ? [1, true, [1]] : [101, false, []]);
        });
    }

    it("sends a window that a listed site wrote itself along, and no other blank one", async () => {
        const browser = fakeBrowser({ tabs: { 1: { url: "about:blank", origin: "http://www.a.com" },
            2: { url: "about:blank" }, 3: { url: "about:blank", origin: "http://c.com" } } });
        await start(browser).redirectOpenTabs();
        assert.deepEqual(browser.updates, [`${PAGE}#http://www.a.com/`]);
    });

    it("sends a window that a listed page opens along", async () => {
        const browser = fakeBrowser({ tabs: { 1: { url: "http://a.com/x" }, 2: { url: "about:blank" } } });
        start(browser);
        browser.fire("opened", { sourceTabId: 1, sourceFrameId: 0, tabId: 2, url: "about:blank" });
        await settled(50);
        assert.equal(browser.tabs.get(2).url, `${PAGE}#http://a.com/x`);
    });

    // The blocked page reports no attempt for these: the person did not just try the site.
    for (const firefox of [true, false]) {
        it(`knows the tabs it sent on of its own accord, once, and not those a navigation brought (${
            firefox ? "Firefox" : "Chromium"})`, async () => {
            const browser = fakeBrowser({ firefox, tabs: { 1: { url: "http://c.com/" }, 2: { url: "http://a.com/open" } } });
            const check = start(browser);
            await check.redirectOpenTabs();
            const sent = firefox ? 2 : 102;
            assert.equal(browser.tabs.get(sent).url, `${PAGE}#http://a.com/open`);
            browser.fire("committed", { frameId: 0, url: "http://a.com/typed" });
            await settled(50);
            assert.deepEqual([check.sentItself(sent), check.sentItself(sent), check.sentItself(firefox ? 1 : 101)],
                [true, false, false]);
        });
    }

    it("loads this session's blocked page in tabs restored on another session's", async () => {
        const now = "chrome-extension://session2/blocked.html";
        const before = "chrome-extension://id/blocked.html#http://a.com/x";
        const browser = fakeBrowser({ tabs: { 1: { url: "http://c.com/" }, 2: { url: before },
            3: { url: before, discarded: true }, 4: { url: `${now}#http://a.com/y` } } });
        const check = start(browser, now);
        await check.renewRestoredTabs();
        assert.deepEqual(browser.updates, [`${now}#http://a.com/x`]);
        // The browser brought it back: no attempt.
        assert.equal(check.sentItself(2), true);
        // A tab loaded later fails on the old address and is renewed then.
        browser.fire("error", { tabId: 3, frameId: 0, url: before, error: "net::ERR_BLOCKED_BY_CLIENT" });
        // This session's page failing is left alone: loading it again would go round.
        browser.fire("error", { tabId: 4, frameId: 0, url: `${now}#http://a.com/y`, error: "net::ERR_FAILED" });
        await settled(50);
        assert.deepEqual(browser.updates, [`${now}#http://a.com/x`, `${now}#http://a.com/x`]);
    });
});

describe("extension files", () => {
    it("has the same messages and placeholders in every catalogue", () => {
        const shape = (locale) => Object.fromEntries(Object.entries(catalogue(locale))
            .map(([key, entry]) => [key, Object.keys(entry.placeholders ?? {}).sort()]));
        assert.deepEqual(shape("ru"), shape("en"));
    });

    it("has a message for every name the code and the manifest use", () => {
        const used = new Set();
        for (const file of readdirSync(source).filter((name) => /\.(js|json)$/.test(name))) {
            const text = readFileSync(join(source, file), "utf8");
            for (const [, name] of text.matchAll(/"((?:extension|blocked|popup|access)[A-Z]\w*)"/g))
                used.add(name);
            for (const [, name] of text.matchAll(/__MSG_(\w+)__/g))
                used.add(name);
            for (const [, made, sent] of text.matchAll(/problem\("(\w+)"|code: "(\w+)"/g))
                used.add(`problem_${made ?? sent}`);
        }
        assert.ok(used.has("problem_overLimit") && used.has("popupPrivateFirefox") && used.has("extensionName")
            && used.has("accessAllow"));
        const messages = catalogue("en");
        assert.deepEqual([...used].filter((name) => !(name in messages)), []);
    });

    it("derives the Chromium id from the build's public key, which the unpacked manifest carries", () => {
        const digest = createHash("sha256").update(Buffer.from(identity.chromium.key, "base64")).digest("hex");
        const id = [...digest.slice(0, 32)].map((digit) => String.fromCharCode(97 + parseInt(digit, 16))).join("");
        assert.equal(id, identity.chromium.id);
        const manifest = JSON.parse(readFileSync(join(extensionDir("chromium"), "manifest.json"), "utf8"));
        assert.equal(manifest.key, identity.chromium.key);
    });
});
