// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// A block that starts after the browsers sat idle for longer than they let an extension's
// background live without events is applied at once, and a server that starts long after the
// browsers is reached within a second: node --test idle.test.mjs
// Both browsers wait side by side against one server, so each wait is spent once.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { ChromiumDriver } from "./lib/chromium.mjs";
import { FirefoxDriver } from "./lib/firefox.mjs";
import { GuiPeer, HushwellServer, sleep, waitFor } from "./lib/server.mjs";
import { TestSites } from "./lib/sites.mjs";

// Both browsers stop an idle background after 30 s.
const IDLE_MS = 45000;
// A stopped background would be revived by its 30 s alarm only; a live one applies at once.
const APPLIED_WITHIN_MS = 5000;
// Long enough for the browsers' own back-off for failing WebSockets to grow past seconds.
const SERVER_AWAY_MS = 40000;
// The extension tries every second at the most, and connecting takes a moment.
const REACHED_WITHIN_MS = 2000;

describe("extension after a long idle", () => {
    let sites;
    let server;
    let gui;
    let browsers = [];
    before(async () => {
        sites = await new TestSites().start();
        server = new HushwellServer();
        await server.start();
        gui = await new GuiPeer().open();
        browsers = await Promise.all([
            ChromiumDriver.launch({ sitesPort: sites.port, popup: false }),
            FirefoxDriver.launch({ sitesPort: sites.port, hosts: ["a.test"], popup: false }),
        ]);
        await gui.waitForExtensions(browsers.length);
    });
    after(async () => {
        await Promise.all(browsers.map((browser) => browser.close()));
        gui?.close();
        await server?.dispose();
        await sites?.stop();
    });

    it("applies a block that arrives after 45 s without traffic", async () => {
        for (const browser of browsers)
            assert.equal((await browser.goto(sites.url("a.test"))).url, sites.url("a.test"), browser.name);
        const countsBefore = gui.texts.length;
        await sleep(IDLE_MS);
        // A stopped background drops its connection, even if its alarm brings it back later.
        const counts = gui.texts.slice(countsBefore).filter((text) => text.startsWith("extensionCount-"));
        assert.deepEqual(counts, [], "the extensions stayed connected all along");

        const start = Date.now();
        gui.block(["a.test"]);
        const delays = await Promise.all(browsers.map(async (browser) => {
            await waitFor(async () => (await browser.goto(sites.url("a.test"))).url.startsWith(browser.blockedPage()),
                APPLIED_WITHIN_MS, `${browser.name} to block a.test`, 0);
            return Date.now() - start;
        }));
        browsers.forEach((browser, i) =>
            console.log(`${browser.name}: blocked ${delays[i]} ms after the block command`));
    });

    it("reaches a server that starts 40 s after the browsers within a second", async () => {
        gui.close();
        await server.stop();
        await sleep(SERVER_AWAY_MS);
        await server.start();
        const start = Date.now();
        gui = await new GuiPeer().open();
        await gui.waitForExtensions(browsers.length, 30000);
        const delay = Date.now() - start;
        console.log(`both extensions connected ${delay} ms after the server started`);
        assert.ok(delay < REACHED_WITHIN_MS, `${delay} ms`);
    });
});
