// One browser with the extension, a real hushwell-server, a GUI-like peer and the test sites:
// what every scenario works with, and the checks they share.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { ChromiumDriver } from "./chromium.mjs";
import { message } from "./extension.mjs";
import { FirefoxDriver } from "./firefox.mjs";
import { GuiPeer, HushwellServer, waitFor } from "./server.mjs";
import { TestSites } from "./sites.mjs";

// Every host the scenarios open; Firefox has to be told each one.
export const TEST_HOSTS = ["a.test", "www.a.test", "ba.test", "b.test", "c.test", "xn--e1afmkfd.test", "p.test"];

// Chromium runs in Russian and Firefox in English, so that both catalogues are seen in use.
const LOCALES = { chromium: "ru", firefox: "en" };
const SETTLE_MS = 10000;

export class TestBed {
    static async start(browser) {
        const bed = new TestBed();
        bed.locale = LOCALES[browser];
        bed.sites = await new TestSites().start();
        bed.server = new HushwellServer();
        await bed.server.start();
        bed.gui = await new GuiPeer().open();
        const sitesPort = bed.sites.port;
        bed.browser = browser === "chromium" ? await ChromiumDriver.launch({ sitesPort, lang: bed.locale })
                                             : await FirefoxDriver.launch({ sitesPort, hosts: TEST_HOSTS });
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

    // The navigation ends on the blocked page, which names `named` and says who blocks it.
    async expectBlocked(host, path = "/", named = host) {
        const address = this.url(host, path);
        const page = await this.browser.goto(address);
        assert.ok(page.url.startsWith(this.browser.blockedPage()), `${host}${path} should be blocked, is ${page.url}`);
        assert.equal(page.heading, this.text("blockedHeading"));
        assert.equal(page.text, this.text("blockedText", named));
    }
}
