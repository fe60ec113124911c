// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The extension as the packages install it, in Debian's real browsers started the way a person
// starts them: the installed tree is laid over /usr and /etc inside a private mount namespace,
// Chromium runs through /usr/bin/chromium and Firefox ESR finds the system-wide package, with
// fresh profiles and with profiles made before the install. Then strict mode: the policies lock
// the extension and cover private windows, beside an administrator's own Firefox policies, and
// its removal takes out only what it put in.
//   unshare -m -n --propagation private sh -c 'ip link set lo up && exec node --test installed.test.mjs'
import assert from "node:assert/strict";
import { existsSync, readFileSync, readlinkSync } from "node:fs";
import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { ChromiumDriver } from "./lib/chromium.mjs";
import { identity, message } from "./lib/extension.mjs";
import { FirefoxDriver } from "./lib/firefox.mjs";
import { InstalledSystem, inPrivateMountNamespace } from "./lib/installed.mjs";
import { GuiPeer, HushwellServer, sleep, waitFor } from "./lib/server.mjs";
import { TestSites } from "./lib/sites.mjs";

// b.test first: the Firefox driver opens the extension's pages from the first, which must not be
// a listed site (its blocked page would count as an attempt).
const HOSTS = ["b.test", "a.test"];
// Firefox brings back the last session at its start, after a crash too, and writes it down often.
const FIREFOX_RESTORE = { "browser.startup.page": 3, "browser.sessionstore.resume_from_crash": true,
    "browser.sessionstore.interval": 500 };
// Time for a browser to write down the tabs it has open (both wait a few seconds).
const SESSION_SAVED_MS = 5000;

// Evaluated in an extension page: the tabs on the addresses or blocked pages of `paths`, each
// brought to the front first (a browser loads the tabs it restores as they are shown).
const tabsOn = (paths) => `(async () => {
    const api = globalThis.browser ?? globalThis.chrome;
    const own = (await api.tabs.getCurrent()).id;
    const found = (await api.tabs.query({}))
        .filter((tab) => ${JSON.stringify(paths)}.some((path) => tab.url.endsWith(path)));
    for (const tab of found)
        await api.tabs.update(tab.id, { active: true });
    await api.tabs.update(own, { active: true });
    const ids = found.map((tab) => tab.id);
    return (await api.tabs.query({})).filter((tab) => ids.includes(tab.id))
        .map((tab) => ({ url: tab.url, title: tab.title, status: tab.status }));
})()`;
const FIREFOX_POLICIES = "/etc/firefox/policies/policies.json";
// An administrator's Firefox policies, there before strict mode.
const ADMIN_POLICIES = {
    policies: {
        DisableTelemetry: true,
        ExtensionSettings: {
            "*": { installation_mode: "allowed" },
            "other@example.org": { installation_mode: "blocked" },
        },
    },
};

// Evaluated on Chromium's own extensions page, as its switches and buttons ask: what it shows of
// our extension, and what a person's attempt to switch it off or remove it comes to.
const CHROMIUM_CONTROLS = `(async () => {
    const id = ${JSON.stringify(identity.chromium.id)};
    const info = (await chrome.developerPrivate.getExtensionsInfo()).find((item) => item.id === id);
    const attempt = (action) => action.then(() => "done", (error) => "refused: " + error.message);
    return {
        enabled: info?.state === "ENABLED",
        byPolicy: Boolean(info?.controlledInfo),
        userMayModify: info?.userMayModify ?? null,
        disable: await attempt(chrome.management.setEnabled(id, false)),
    };
})()`;
const CHROMIUM_REMOVE = `chrome.management.uninstall(${JSON.stringify(identity.chromium.id)},
    { showConfirmDialog: false }).then(() => "done", (error) => "refused: " + error.message)`;

// Evaluated in an extension page of Firefox: what the add-on manager lets a person do to it.
const FIREFOX_CONTROLS = `(async () => {
    const api = globalThis.browser;
    const self = await api.management.getSelf();
    return {
        installType: self.installType,
        mayDisable: self.mayDisable,
        privateWindows: await api.extension.isAllowedIncognitoAccess(),
        remove: await api.management.uninstallSelf({ showConfirmDialog: false })
            .then(() => "done", (error) => "refused: " + error.message),
    };
})()`;

describe("the extension installed like a Linux program", {
    skip: inPrivateMountNamespace() ? false : "needs root in a private mount namespace (unshare -m)",
}, () => {
    let system;
    let sites;
    let server;
    let gui;
    // Profiles a person used before Hushwell was installed.
    let chromiumBefore;
    let firefoxBefore;

    before(async () => {
        system = await InstalledSystem.stage();
        sites = await new TestSites().start();
        server = new HushwellServer();
        await server.start();
        gui = await new GuiPeer().open();
        chromiumBefore = await mkdtemp(join(tmpdir(), "hushwell-chromium-before-"));
        firefoxBefore = await mkdtemp(join(tmpdir(), "hushwell-firefox-before-"));
        const chromium = await ChromiumDriver.launch(
            { sitesPort: sites.port, installed: true, profile: chromiumBefore, extension: false, popup: false });
        await chromium.goto(sites.url("b.test"));
        await chromium.quit();
        const firefox = await FirefoxDriver.launch(
            { sitesPort: sites.port, hosts: HOSTS, installed: true, profile: firefoxBefore, popup: false });
        await firefox.goto(sites.url("b.test"));
        await firefox.quit();
    });
    after(async () => {
        gui?.close();
        await server?.dispose();
        await sites?.stop();
        await system?.dispose();
    });

    const blocks = async (browser) => {
        const address = sites.url("a.test");
        gui.block(["a.test"]);
        await waitFor(async () => (await browser.goto(address)).url.startsWith(browser.blockedPage()), 10000,
            `${browser.name} to block a.test`);
        assert.equal((await browser.goto(sites.url("b.test"))).url, sites.url("b.test"));
        gui.unblock();
        await waitFor(async () => (await browser.goto(address)).url === address, 10000, `${browser.name} to unblock`);
    };

    const blocksByPolicy = async (browser) => {
        gui.block(["a.test"]);
        await waitFor(async () => (await browser.landsOn(sites.url("a.test"))) === "blocked", 10000,
            `${browser.name} to block a.test`);
        assert.equal(await browser.landsOn(sites.url("b.test")), "site b.test/");
        gui.unblock();
        await waitFor(async () => (await browser.landsOn(sites.url("a.test"))) === "site a.test/", 10000,
            `${browser.name} to unblock`);
    };

    const chromiumExtensionsPage = async (browser) => {
        const tab = await browser.openTab("chrome://extensions");
        await waitFor(() => browser.evaluate(tab, "!!chrome.developerPrivate"), 10000, "the extensions page");
        return tab;
    };

    it("default: Chromium loads the package's copy, in a fresh profile and in one made before", async () => {
        await system.lay(["default"]);
        for (const profile of [undefined, chromiumBefore]) {
            const browser = await ChromiumDriver.launch({ sitesPort: sites.port, installed: true, profile });
            try {
                assert.equal(browser.extensionId, identity.chromium.id);
                await gui.waitForExtensions(1);
                await blocks(browser);
                if (!profile) {
                    // Nothing locks it: a person may switch it off, and it leaves.
                    const controls = await browser.evaluate(await chromiumExtensionsPage(browser), CHROMIUM_CONTROLS);
                    assert.deepEqual([controls.byPolicy, controls.disable], [false, "done"]);
                    await gui.waitForExtensions(0);
                }
            } finally {
                await browser.quit();
            }
            await gui.waitForExtensions(0);
        }
    });

    it("default: Firefox ESR finds the system-wide package in a fresh profile", async () => {
        await system.lay(["default"]);
        const browser = await FirefoxDriver.launch({ sitesPort: sites.port, hosts: HOSTS, installed: true });
        try {
            await gui.waitForExtensions(1);
            await blocks(browser);
            const controls = await browser.evaluate(browser.popup, FIREFOX_CONTROLS);
            assert.equal(controls.mayDisable, true);
            assert.equal(controls.privateWindows, false);
        } finally {
            await browser.quit();
        }
        await gui.waitForExtensions(0);
    });

    it("default: a Firefox profile made before finds it too; without site access it asks, and waits", async () => {
        await system.lay(["default"]);
        const browser = await FirefoxDriver.launch({ sitesPort: sites.port, hosts: HOSTS, installed: true,
            profile: firefoxBefore,
            // Granted without Firefox's own question, which a headless browser has no place for.
            prefs: { "extensions.webextOptionalPermissionPrompts": false } });
        try {
            const accessPage = `${browser.origin}/access.html`;
            const siteShown = (tab) => browser.evaluate(tab.context,
                "document.documentElement.dataset.ready === 'true' ? document.documentElement.dataset.site : null");
            // Firefox may grant the site access at once; the page opens anyway when it did not, or
            // once to tell about private windows.
            const site = await waitFor(async () => {
                const tab = (await browser.tabs()).find((item) => item.url === accessPage);
                return tab ? siteShown(tab) : null;
            }, 20000, "the access page to open by itself");
            if (site === "true")
                await gui.waitForExtensions(1);
            else
                assert.equal(gui.extensionCount, 0);

            // Without site access (taken away here, as a person may in about:addons) the rules would
            // block nothing: the extension leaves Hushwell and the page asks, with one button.
            await browser.evaluate(browser.popup,
                "browser.permissions.remove({ origins: ['http://*/*', 'https://*/*'] })");
            await gui.waitForExtensions(0);
            const tab = (await browser.tabs()).find((item) => item.url === accessPage);
            await waitFor(async () => (await siteShown(tab)) === "false", 5000, "the page to ask for access");
            // Its title (what the tab shows) says what is missing.
            assert.equal(await browser.evaluate(tab.context, "document.title"), message("en", "accessTitleSites"));
            assert.equal(await browser.evaluate(tab.context, "document.getElementById('allow').textContent"),
                message("en", "accessAllow"));
            // The popup hears of it through the extension's storage, a moment later.
            await waitFor(async () => !(await browser.status()).connected, 5000, "the popup to say it is not connected");
            await sleep(1000);
            assert.equal(gui.extensionCount, 0);

            await browser.press(tab.context, "#allow");
            await gui.waitForExtensions(1);
            await waitFor(async () => (await siteShown(tab)) === "true", 5000, "the page to say it is done");
            await blocks(browser);
        } finally {
            await browser.quit();
        }
        await gui.waitForExtensions(0);
    });

    // A browser killed during a block, as a crash or the end of a session kills it, brings its tabs
    // back: a tab the extension sent to the blocked page and one the rules sent there both come back
    // blocked, and go on to their addresses when the block ends, as live tabs do. Of these, only the
    // tab the person opened on the listed site is an attempt, before and after the restart.
    for (const name of ["chromium", "firefox"]) {
        it(`default: ${name} killed during a block restores its blocked tabs blocked, to go on at its end`, async () => {
            await system.lay(["default"]);
            const profile = await mkdtemp(join(tmpdir(), `hushwell-${name}-restored-`));
            // Chromium restores a session only with a window.
            const launch = (restore) => (name === "chromium"
                ? ChromiumDriver.launch({ sitesPort: sites.port, installed: true, profile, headless: false, restore })
                : FirefoxDriver.launch({ sitesPort: sites.port, hosts: HOSTS, installed: true, profile,
                    prefs: FIREFOX_RESTORE }));
            const paths = ["a.test/sent", "a.test/ruled"];
            let browser = await launch(false);
            const tried = server.attempts().length + 1;
            try {
                await gui.waitForExtensions(1);
                const sent = await browser.openTab(sites.url("a.test", "/sent"));
                gui.block(["a.test"]);
                await waitFor(async () => (await browser.page(sent)).url.startsWith(browser.blockedPage()), 10000,
                    "the open tab to be sent to the blocked page");
                await browser.openTab(sites.url("a.test", "/ruled"));
                await waitFor(() => server.attempts().length === tried, 10000, "the attempt in the history");
                await sleep(SESSION_SAVED_MS);
                await browser.kill();
                await gui.waitForExtensions(0);

                browser = await launch(true);
                await gui.waitForExtensions(1);
                const blocked = message("en", "blockedTitle");
                await waitFor(async () => {
                    const tabs = await browser.evaluate(browser.popup, tabsOn(paths));
                    return tabs.length === 2 && tabs.every((tab) => tab.url.includes("/blocked.html#")
                        && tab.title === blocked && tab.status === "complete") && tabs;
                }, 20000, "both tabs back on the blocked page");
                await sleep(1000);
                assert.equal(server.attempts().length, tried);
                gui.unblock();
                await waitFor(async () => {
                    const tabs = await browser.evaluate(browser.popup, tabsOn(paths));
                    return tabs.length === 2 && tabs.every((tab) => /^http:\/\/a\.test\/(sent|ruled)$/.test(tab.url)
                        && tab.title.startsWith("site a.test/")) && tabs;
                }, 20000, "both tabs on their addresses after the block");
            } finally {
                await browser.quit();
            }
            await gui.waitForExtensions(0);
        });
    }

    it("strict: Chromium installs it by policy, refuses to switch it off or remove it, opens no incognito window",
        async () => {
            await system.lay(["default", "strict"]);
            for (const folder of ["/etc/opt/chrome", "/etc/opt/edge", "/etc/opt/vivaldi", "/etc/opt/yandex/browser"]) {
                assert.equal(readlinkSync(`${folder}/policies/managed/hushwell.json`),
                    "/usr/share/hushwell/chromium/hushwell-policy.json", folder);
            }
            // Its warnings logged: a load error is one, beside the dialog it shows a person.
            const browser = await ChromiumDriver.launch(
                { sitesPort: sites.port, installed: true, popup: false, args: ["--enable-logging=stderr", "--log-level=1"] });
            try {
                assert.equal(browser.extensionId, identity.chromium.id);
                // The policy's copy alone: the launcher leaves out the package's unpacked one,
                // which Chromium would refuse with a dialog a person has to answer.
                const page = await chromiumExtensionsPage(browser);
                await waitFor(() => browser.evaluate(page, `chrome.developerPrivate.getExtensionsInfo()
                    .then((list) => list.some((item) => item.id === ${JSON.stringify(identity.chromium.id)}
                        && item.controlledInfo))`), 30000, "the policy's install");
                assert.deepEqual(await browser.evaluate(page, `chrome.developerPrivate.getExtensionsInfo()
                    .then((list) => list.filter((item) => item.id === ${JSON.stringify(identity.chromium.id)})
                        .map((item) => Boolean(item.controlledInfo)))`), [true]);
                assert.doesNotMatch(browser.log, /Failed to load extension/);
                await gui.waitForExtensions(1);
                const controls = await browser.evaluate(page, CHROMIUM_CONTROLS);
                assert.equal(controls.enabled, true);
                assert.equal(controls.byPolicy, true);
                assert.equal(controls.userMayModify, false);
                assert.match(controls.disable, /^refused: .*cannot be modified by user/);
                assert.match(await browser.evaluate(page, CHROMIUM_REMOVE), /^refused: .*cannot be modified by user/);
                await blocksByPolicy(browser);
                assert.equal(gui.extensionCount, 1);
            } finally {
                await browser.quit();
            }
            await gui.waitForExtensions(0);

            // Asked for an incognito window, Chromium opens a normal one, where the block holds.
            const incognito = await ChromiumDriver.launch(
                { sitesPort: sites.port, installed: true, args: ["--incognito"], popup: false });
            try {
                await gui.waitForExtensions(1);
                const { targetInfos } = await incognito.cdp.call("Target.getTargets");
                const contexts = new Set(targetInfos.filter((item) => item.type === "page")
                    .map((item) => item.browserContextId));
                const { defaultBrowserContextId } = await incognito.cdp.call("Target.getBrowserContexts");
                assert.deepEqual([...contexts], [defaultBrowserContextId]);
                await blocksByPolicy(incognito);
            } finally {
                await incognito.quit();
            }
            await gui.waitForExtensions(0);
        });

    it("strict: Firefox locks it beside an administrator's policies and blocks in private windows", async () => {
        await system.lay(["default", "strict"],
            { etc: { "firefox/policies/policies.json": JSON.stringify(ADMIN_POLICIES, null, 4) } });
        const merged = JSON.parse(readFileSync(FIREFOX_POLICIES, "utf8"));
        assert.deepEqual(merged.policies.DisableTelemetry, true);
        assert.deepEqual(merged.policies.ExtensionSettings, {
            ...ADMIN_POLICIES.policies.ExtensionSettings,
            [identity.firefox.id]: { installation_mode: "force_installed", private_browsing: true,
                install_url: `file:///usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/${identity.firefox.id}.xpi` },
        });
        // Firefox ESR 140 locks the add-on only with an install_url: the package's own copy.
        assert.ok(existsSync(fileURLToPath(merged.policies.ExtensionSettings[identity.firefox.id].install_url)));

        // Every window private, as a private window is.
        const browser = await FirefoxDriver.launch({ sitesPort: sites.port, hosts: HOSTS, installed: true,
            prefs: { "browser.privatebrowsing.autostart": true } });
        try {
            await gui.waitForExtensions(1);
            const controls = await browser.evaluate(browser.popup, FIREFOX_CONTROLS);
            assert.equal(controls.mayDisable, false);
            assert.equal(controls.privateWindows, true);
            assert.match(controls.remove, /^refused: /);
            assert.equal((await browser.status()).privateWarning, false);
            // The history keeps nothing of private windows.
            const tried = server.attempts().length;
            await blocks(browser);
            assert.equal(server.attempts().length, tried);
        } finally {
            await browser.quit();
        }
        await gui.waitForExtensions(0);
    });

    it("strict: removing the package takes out its own entries only", async () => {
        // An administrator's file as a person writes it, and one with an entry of its own for our
        // extension, which strict mode's replaces while it is installed: both come back to the byte.
        const blockedOurs = `{\n  "policies": {\n    "ExtensionSettings": {\n      ${JSON.stringify(identity.firefox.id)}: `
            + `{ "installation_mode": "blocked" },\n      "*": {"installation_mode":"allowed"}\n    },\n`
            + `    "DisableTelemetry" : true\n  }\n}\n`;
        for (const admin of [JSON.stringify(ADMIN_POLICIES, null, 4), blockedOurs]) {
            await system.lay(["default", "strict"], { etc: { "firefox/policies/policies.json": admin } });
            const merged = readFileSync(FIREFOX_POLICIES, "utf8");
            assert.equal(JSON.parse(merged).policies.ExtensionSettings[identity.firefox.id].installation_mode,
                "force_installed");
            assert.ok(merged.includes(admin === blockedOurs ? `"DisableTelemetry" : true` : `"DisableTelemetry": true`));
            system.maintainerScript("prerm", "remove");
            assert.equal(readFileSync(FIREFOX_POLICIES, "utf8"), admin);
            // The folders its postinst made for the other vendors' browsers go too.
            for (const folder of ["/etc/opt/chrome", "/etc/opt/edge", "/etc/opt/vivaldi", "/etc/opt/yandex"])
                assert.equal(existsSync(folder), false, folder);
            assert.equal(existsSync("/var/lib/hushwell-strict"), false);
        }

        // With no administrator's file, strict mode's own goes as a whole.
        await system.lay(["default", "strict"]);
        assert.equal(existsSync(FIREFOX_POLICIES), true);
        system.maintainerScript("prerm", "remove");
        assert.equal(existsSync(FIREFOX_POLICIES), false);
        // An upgrade keeps them.
        system.maintainerScript("postinst", "configure");
        system.maintainerScript("prerm", "upgrade");
        assert.equal(existsSync(FIREFOX_POLICIES), true);
    });
});
