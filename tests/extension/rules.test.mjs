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
    it("counts the entries it skipped", () => {
        assert.deepEqual(parseBlockState('{"sites": [1, 2, "a.com"]}').problems, [{ code: "badSites", count: 2 }]);
    });
});

describe("rules", () => {
    it("makes nothing while no block runs", () => {
        assert.deepEqual(buildRules(parseBlockState(""), PAGE), { rules: [], dropped: 0 });
    });

    it("packs hosts into few rules and gives each path entry its own", () => {
        const hosts = Array.from({ length: 2500 }, (_, i) => `site${i}.com`);
        const { rules, dropped } = buildRules(state(false, [...hosts, "b.com/news", "b.com/find?q="]), PAGE);
        assert.equal(dropped, 0);
        assert.deepEqual(rules.map((rule) => rule.condition.requestDomains?.length),
            [HOSTS_PER_RULE, HOSTS_PER_RULE, 500, 1, 1]);
        assert.deepEqual(rules.map((rule) => rule.id), [1, 2, 3, 4, 5]);
        for (const rule of rules) {
            assert.equal(rule.action.type, "redirect");
            assert.equal(rule.action.redirect.regexSubstitution, `${PAGE}#\\0`);
            assert.deepEqual(rule.condition.resourceTypes, ["main_frame", "sub_frame"]);
        }
        const news = new RegExp(rules[3].condition.regexFilter, "i");
        for (const url of ["http://b.com/news", "https://www.b.com:8443/News/x", "http://b.com/news?x"])
            assert.ok(news.test(url), url);
        for (const url of ["http://b.com/newspaper", "http://b.com/news.html", "http://b.com/x/news"])
            assert.ok(!news.test(url), url);
        assert.ok(new RegExp(rules[4].condition.regexFilter).test("http://b.com/find?q=cats"));
    });

    it("turns a white list into one redirect under higher-priority exceptions", () => {
        const { rules } = buildRules(state(true, ["a.com", "b.com/news"]), PAGE);
        assert.deepEqual(rules.map((rule) => [rule.action.type, rule.priority]),
            [["redirect", 1], ["allow", 2], ["allow", 2]]);
        assert.equal(rules[0].condition.regexFilter, "^https?://.*$");
        assert.deepEqual(rules[1].condition.requestDomains, ["a.com"]);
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
        assert.equal(rules[1].condition.regexFilter, "^https?://[^/?#]+/a\\*b(?:[^A-Za-z0-9_.%-].*)?$");
    });
});

describe("addresses as the browser will use them", () => {
    const cases = [
        ["http://News.Example./", "http://news.example/"],
        ["https://example.org./feed", "https://example.org/feed"],
        ["http://news.example%2E/", "http://news.example/"],
        ["http://example.org/fe%65d", "http://example.org/feed"],
        ["http://example.org//feed///x", "http://example.org/feed/x"],
        ["http://example.org/a%2fb%7E?q=%61%26", "http://example.org/a%2Fb~?q=a%26"],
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
    ];
    for (const [s, url, blocked] of cases) {
        it(`${s.isWhite ? "white list" : s.block ? "block list" : "no block"}: ${url}`, () => {
            assert.equal(isBlocked(s, url), blocked);
        });
    }
});

// A browser as the navigation check sees it, with Firefox 140's ways: a frame's load is reported
// twice and its document may refuse a script for a while (`refusals` attempts); a failed load is
// reported as an error. One tab (id 1) on `tabUrl`, one frame (id 7) on `frameUrl`.
function fakeBrowser({ tabUrl, frameUrl, refusals = 0 }) {
    const listeners = {};
    const event = (name) => ({ addListener: (listener) => { listeners[name] = listener; } });
    const browser = { tabUrl, frameUrl, refusals, updates: [] };
    browser.api = {
        runtime: { id: "id", getBrowserInfo: () => Promise.resolve({}) },
        webNavigation: {
            onCommitted: event("committed"), onHistoryStateUpdated: event("history"),
            onErrorOccurred: event("error"),
            getFrame: async ({ frameId }) => ({ frameId, url: frameId === 0 ? browser.tabUrl : browser.frameUrl }),
        },
        tabs: {
            onUpdated: event("updated"),
            get: async (id) => ({ id, url: browser.tabUrl }),
            update: async (id, { url }) => {
                browser.updates.push(url);
                browser.tabUrl = url;
            },
        },
        scripting: {
            executeScript: async ({ target: { frameIds: [frameId] }, args: [address] }) => {
                if (browser.refusals-- > 0)
                    throw new Error("Missing host permission for the tab or frames");
                if (frameId === 0)
                    browser.tabUrl = address;
                else
                    browser.frameUrl = address;
                return [{ frameId, result: true }];
            },
        },
    };
    browser.fire = (name, details) => listeners[name]({ tabId: 1, ...details });
    return browser;
}

describe("the navigation check", () => {
    const listed = state(false, ["a.com"]);
    const start = (browser) => {
        const check = new NavigationCheck(browser.api, PAGE);
        check.setState(listed);
        check.listen(Promise.resolve());
    };
    const settled = () => new Promise((resolve) => setTimeout(resolve, 1500));

    it("replaces a listed frame that takes a script only once its document is in place, and keeps the page", async () => {
        const browser = fakeBrowser({ tabUrl: "http://c.com/", frameUrl: "http://a.com/in", refusals: 3 });
        start(browser);
        browser.fire("committed", { frameId: 7, url: "http://a.com/in" });
        browser.fire("committed", { frameId: 7, url: "http://a.com/in" });
        await settled();
        assert.equal(browser.frameUrl, `${PAGE}#http://a.com/in`);
        assert.deepEqual(browser.updates, []);
    });

    it("sends the tab away when a listed frame never takes a script", async () => {
        const browser = fakeBrowser({ tabUrl: "http://c.com/", frameUrl: "http://a.com/in", refusals: Infinity });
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
            const browser = fakeBrowser({ tabUrl: "data:text/html,x", frameUrl: "about:blank" });
            start(browser);
            browser.fire("error", details);
            await new Promise((resolve) => setTimeout(resolve, 50));
            assert.deepEqual(browser.updates, sent ? [`${PAGE}#http://a.com/x`] : []);
        });
    }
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
