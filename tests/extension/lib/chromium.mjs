// Chromium with the extension loaded, driven by Playwright (the browser is Debian's, never a
// download). One tab shows the popup, the others navigate.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { waitFor } from "./server.mjs";
import {
    READ_PAGE, READ_POPUP, READ_RULES, chromiumExecutable, chromiumFlags, extensionDir, identity,
} from "./extension.mjs";

export class ChromiumDriver {
    // `sitesPort`: where the test sites listen; every *.test host leads there.
    static async launch({ sitesPort, lang } = {}) {
        const driver = new ChromiumDriver();
        driver.profile = await mkdtemp(join(tmpdir(), "hushwell-chromium-"));
        const extension = extensionDir("chromium");
        driver.context = await chromium.launchPersistentContext(driver.profile, {
            executablePath: chromiumExecutable(),
            headless: true,
            // Chromium on Linux takes its interface language from the environment.
            env: lang ? { ...process.env, LANGUAGE: lang } : process.env,
            ignoreDefaultArgs: ["--disable-extensions"],
            args: chromiumFlags({ hostRules: `MAP *.test 127.0.0.1:${sitesPort}`, extension, lang }),
        });
        const worker = driver.context.serviceWorkers()[0] ?? (await driver.context.waitForEvent("serviceworker"));
        driver.extensionId = new URL(worker.url()).host;
        driver.origin = `chrome-extension://${driver.extensionId}`;
        driver.tab = driver.context.pages()[0] ?? (await driver.context.newPage());
        driver.popup = await driver.context.newPage();
        await driver.popup.goto(`${driver.origin}/popup.html`);
        return driver;
    }

    get name() {
        return "chromium";
    }

    get expectedId() {
        return identity.chromium.id;
    }

    // Loads `url` in the main tab; returns where the tab ended up.
    async goto(url, tab = this.tab) {
        await tab.goto(url, { waitUntil: "load" }).catch(() => {});
        return this.page(tab);
    }

    page(tab = this.tab) {
        return waitFor(() => tab.evaluate(READ_PAGE), 10000, "the page to load");
    }

    async openTab(url) {
        const tab = await this.context.newPage();
        await tab.goto(url, { waitUntil: "load" });
        return tab;
    }

    async closeTab(tab) {
        await tab.close();
    }

    status() {
        return this.popup.evaluate(READ_POPUP);
    }

    rules() {
        return this.popup.evaluate(READ_RULES);
    }

    blockedPage() {
        return `${this.origin}/blocked.html`;
    }

    async close() {
        await this.context?.close().catch(() => {});
        await rm(this.profile, { recursive: true, force: true });
    }
}
