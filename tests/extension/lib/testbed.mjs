// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// One browser with the extension, a real hushwell-server, a GUI-like peer and the test sites:
// what every scenario works with, and the checks they share.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { ChromiumDriver } from "./chromium.mjs";
import { message, readFrames } from "./extension.mjs";
import { FirefoxDriver } from "./firefox.mjs";
import { GuiPeer, HushwellServer, sleep, waitFor } from "./server.mjs";
import { TestSites } from "./sites.mjs";

// Every host the scenarios open; Firefox has to be told each one.
export const TEST_HOSTS = ["a.test", "www.a.test", "m.a.test", "a.test.", "ba.test", "b.test", "c.test",
    "xn--e1afmkfd.test", "p.test", "site.test", "www.site.test", "sw.test", "allowed.test", "allowed.test.",
    "news.test", "x.news.test"];
// A host no server answers, as a site that does not exist (Firefox is not told of it at all).
export const MISSING_HOST = "x.unlisted.test";

// Chromium runs in Russian and Firefox in English, so that both catalogues are seen in use.
const LOCALES = { chromium: "ru", firefox: "en" };
const SETTLE_MS = 10000;

export class TestBed {
    // `options` go to the browser's driver (Firefox's preferences, more extensions).
    static async start(browser, options = {}) {
        const bed = new TestBed();
        bed.locale = LOCALES[browser];
        bed.sites = await new TestSites().start();
        bed.server = new HushwellServer();
        await bed.server.start();
        bed.gui = await new GuiPeer().open();
        const sitesPort = bed.sites.port;
        bed.browser = browser === "chromium"
            ? await ChromiumDriver.launch({ sitesPort, lang: bed.locale, hosts: TEST_HOSTS, unresolved: [MISSING_HOST],
                ...options })
            : await FirefoxDriver.launch({ sitesPort, hosts: TEST_HOSTS, ...options });
        return bed;
    }

    async dispose() {
        await this.browser?.close();
        this.gui?.close();
        await this.server?.dispose();
        await this.sites?.stop();
    }

    url(host, path = "/") {
        return this.sites.url(host, path);
    }

    text(key, ...values) {
        return message(this.locale, key, ...values);
    }

    // Waits until the popup shows what `check` looks for; returns what it showed.
    settle(check, what) {
        return waitFor(async () => {
            const status = await this.browser.status();
            return check(status) ? status : null;
        }, SETTLE_MS, what);
    }

    settleBlock(sites, { isWhite = false } = {}) {
        const shown = this.text(isWhite ? "popupSitesAllowed" : "popupSitesBlocked", sites);
        return this.settle((status) => status.connected && status.block && status.sites === shown, `"${shown}"`);
    }

    // Back to a connected extension and no block, whatever the scenario before left. The main tab
    // leaves its site, so that no starting block redirects it while a scenario navigates it.
    async reset() {
        await this.browser.goto("about:blank");
        if (!this.server.process) {
            await this.server.start();
            this.gui = await new GuiPeer().open();
        }
        this.gui.unblock();
        await this.settle((status) => status.connected && !status.block, "no block");
    }

    // Restarts the server with a rules file of our own, as if the GUI had changed it meanwhile.
    async restartServerWith(rules) {
        const folder = join(this.server.root, "data", "Corvantis", "Hushwell");
        await mkdir(folder, { recursive: true });
        const file = { appMode: 0, intervalList: [], ...rules };
        await writeFile(join(folder, "hushwell-server.json"), JSON.stringify(file, null, 4));
        await this.server.start();
        this.gui = await new GuiPeer().open();
    }

    async expectLoads(host, path = "/") {
        const page = await this.browser.goto(this.url(host, path));
        assert.equal(page.url, this.url(host, path), `${host}${path} should load`);
        assert.equal(page.title, `site ${host}${path}`);
    }

    // An allowed site's address written another way (`address`) ends on that site, as one of the
    // pages `shown` ("host/path"), and stays there: the blocked page does not send it round.
    async expectAllowed(address, shown) {
        await this.browser.goto(address);
        const titles = shown.map((page) => `site ${page}`);
        const page = await waitFor(async () => {
            const current = await this.browser.page();
            return titles.includes(current.title) ? current : null;
        }, SETTLE_MS, `${address} to load`);
        await sleep(1000);
        assert.equal((await this.browser.page()).url, page.url, `${address} should stay loaded`);
    }

    // The titles of every tab, as the extension sees them (windows a page opened included).
    async tabTitles() {
        return this.browser.evaluate(this.browser.popup,
            "(globalThis.browser ?? globalThis.chrome).tabs.query({}).then((tabs) => tabs.map((tab) => tab.title))");
    }

    // The navigation ends on the blocked page, which names `named` and says who blocks it. The
    // rules stop most navigations before they load; the rest the navigation check sends there
    // once they have begun.
    async expectBlocked(host, path = "/", named = host) {
        await this.expectBlockedAt(this.url(host, path), named);
    }

    async expectBlockedAt(address, named) {
        await this.browser.goto(address);
        const page = await this.onBlockedPage(`${address} should be blocked`);
        assert.equal(page.heading, this.text("blockedHeading"));
        assert.equal(page.text, this.text("blockedText", named));
        return page;
    }

    // Runs `script`, which sends the tab elsewhere (Back, a press on a link), once the evaluation
    // has answered: a page that leaves while it is being evaluated fails the call (Chromium's
    // "Inspected target navigated or closed", when a page comes back from the cache of recent
    // pages at once).
    async leaveBy(script, tab = this.browser.tab) {
        await this.browser.evaluate(tab, `setTimeout(() => { ${script}; }), true`);
    }

    // Waits until the blocked page in the tab says `tries` of how often the site was tried today
    // (with any kind of space); returns what it shows.
    blockedPageSays(tries, what, tab = this.browser.tab) {
        return waitFor(async () => {
            const page = await this.browser.page(tab);
            return page.tries.replace(/\s/g, " ") === tries ? page : null;
        }, SETTLE_MS, what);
    }

    // Waits until the tab shows the blocked page; returns what it shows.
    onBlockedPage(what, tab = this.browser.tab) {
        return waitFor(async () => {
            const page = await this.browser.page(tab);
            return page.url.startsWith(this.browser.blockedPage()) ? page : null;
        }, SETTLE_MS, what);
    }

    // `count` frames of the tab's page show nothing of a web site, as frames whose load failed:
    // the rules stop them (Chromium shows its error page, Firefox leaves them blank) or the
    // navigation check empties them; no frame shows a web page.
    async expectFramesBlocked(page, count = 1) {
        await this.browser.goto(page);
        return waitFor(async () => {
            const frames = await this.browser.evaluate(this.browser.popup, readFrames(page));
            if (!frames)
                return null;
            const stopped = frames.filter((frame) => frame.failed || frame.url === "about:blank");
            const shown = frames.filter((frame) => /^https?:/.test(frame.url) && !frame.failed);
            return stopped.length === count && shown.length === 0 ? frames : null;
        }, SETTLE_MS, `the frames of ${page} to be blocked`);
    }
}
