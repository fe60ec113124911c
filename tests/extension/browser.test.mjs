// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The scenario table in one real browser: node --test browser.test.mjs -- chromium|firefox
import assert from "node:assert/strict";
import { rm } from "node:fs/promises";
import { after, before, beforeEach, describe, it } from "node:test";
import { writeMeddler } from "./lib/meddler.mjs";
import { meddlerScenarios } from "./lib/meddling.mjs";
import { scenarios } from "./lib/scenarios.mjs";
import { sleep } from "./lib/server.mjs";
import { TestBed } from "./lib/testbed.mjs";

const browser = process.argv.find((argument) => argument === "chromium" || argument === "firefox");
if (!browser)
    throw new Error("name the browser: chromium or firefox");

describe(`extension in ${browser}`, () => {
    let bed;
    before(async () => {
        bed = await TestBed.start(browser);
    });
    after(() => bed?.dispose());
    beforeEach(() => bed.reset());
    for (const scenario of scenarios)
        it(scenario.name, () => scenario.run(bed));
});

// Firefox can have its declarative rules switched off (extensions.dnr.enabled): the navigation
// check then blocks alone, and the popup says what is missing.
describe(`extension in ${browser} without the browser's declarative rules`, { skip: browser !== "firefox" }, () => {
    let bed;
    before(async () => {
        bed = await TestBed.start(browser, { prefs: { "extensions.dnr.enabled": false } });
    });
    after(() => bed?.dispose());
    beforeEach(() => bed.reset());

    it("blocks listed sites and paths, and white lists, with the check alone", async () => {
        assert.equal((await bed.browser.status()).rulesWarning, bed.text("popupNoRulesFirefox"));
        bed.gui.block(["a.test", "b.test/news"]);
        await bed.settleBlock(2);
        await bed.expectBlocked("a.test");
        await bed.expectBlocked("www.a.test", "/x", "a.test");
        await bed.expectBlocked("b.test", "/news/today", "b.test/news");
        await bed.expectLoads("b.test", "/");
        await bed.expectFramesBlocked(bed.url("c.test", `/frame?src=${encodeURIComponent(bed.url("a.test", "/in"))}`));

        bed.gui.block(["a.test"], { isWhite: true });
        await bed.settleBlock(1, { isWhite: true });
        await bed.expectLoads("a.test", "/x");
        await bed.expectBlocked("c.test");
    });
});

// Firefox with every window private, where a person let the extension run: it blocks there, and
// the history keeps nothing of those windows.
describe(`extension in ${browser}'s private windows`, { skip: browser !== "firefox" }, () => {
    let bed;
    before(async () => {
        bed = await TestBed.start(browser, { privateWindows: true, prefs: { "browser.privatebrowsing.autostart": true } });
    });
    after(() => bed?.dispose());
    beforeEach(() => bed.reset());

    it("blocks and reports no attempt; the blocked page says it counts none there", async () => {
        assert.equal((await bed.browser.status()).privateWarning, false);
        bed.gui.block(["a.test"]);
        await bed.settleBlock(1);
        const before = bed.server.attempts().length;
        await bed.expectBlocked("a.test", "/private");
        const page = await bed.blockedPageSays(bed.text("blockedPrivateFirefox"), "the word on private windows");
        // The end is no history: it is told there too.
        assert.notEqual(page.until, "");
        await sleep(1000);
        assert.equal(bed.server.attempts().length, before);
    });
});

// A second extension of the person's rewrites the server's handshakes (lib/meddler.mjs).
describe(`extension in ${browser} beside an extension that rewrites the server's headers`, () => {
    let bed;
    let meddler;
    before(async () => {
        meddler = await writeMeddler(browser);
        bed = await TestBed.start(browser, { moreExtensions: [meddler] });
        bed.meddler = meddler;
    });
    after(async () => {
        await bed?.dispose();
        if (meddler)
            await rm(meddler.folder, { recursive: true, force: true });
    });
    beforeEach(() => bed.reset());
    for (const scenario of meddlerScenarios)
        it(scenario.name, () => scenario.run(bed));
});
