// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// An upgrade as a person lives through it, run by tst_packages.sh in its namespaces with the
// earlier packages installed: the installed server runs a block that Debian's Chromium and Firefox
// ESR (each with strict mode's policy copy of the extension) enforce; the later packages are
// installed over them with dpkg; the running server goes over to its new program in the same
// process, keeps the block, and both browsers' extensions come back to it and block as before.
// Then each browser is restarted, all a person does, and runs the new extension: Chromium finds it
// in the update manifest soon after its start, Firefox in its system folder as it starts.
//   node upgrade.mjs <hushwell.deb> <hushwell-strict.deb>
// HUSHWELL_EXTENSION_DIR names the later build's extension folder (its ids).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ChromiumDriver } from "../extension/lib/chromium.mjs";
import { identity } from "../extension/lib/extension.mjs";
import { FirefoxDriver } from "../extension/lib/firefox.mjs";
import { GuiPeer, endProcess, spawnTracked, waitFor } from "../extension/lib/server.mjs";
import { TestSites } from "../extension/lib/sites.mjs";

const SERVER = "/usr/bin/hushwell-server";
// The first is where Firefox's driver opens the popup from: not the one the block lists.
const HOSTS = ["b.test", "a.test"];
const [mainDeb, strictDeb] = process.argv.slice(2);
const inode = (path) => statSync(path).ino;
// The extension's version that the installed package holds.
const installedVersion = () =>
    JSON.parse(readFileSync("/usr/share/chromium/extensions/hushwell/manifest.json", "utf8")).version;

// The version of our extension that Chromium runs, as its extensions page shows it (null while it
// does not run). The policy's copy lets no debugger into its own pages.
async function chromiumRuns(browser) {
    const tab = await browser.openTab("chrome://extensions");
    try {
        await waitFor(() => browser.evaluate(tab, "!!chrome.developerPrivate"), 10000, "the extensions page");
        return await browser.evaluate(tab, `chrome.developerPrivate.getExtensionsInfo().then((all) => {
            const ours = all.find((item) => item.id === ${JSON.stringify(identity.chromium.id)});
            return ours?.state === "ENABLED" ? ours.version : null;
        })`);
    } finally {
        await browser.closeTab(tab);
    }
}
// The version of the code that runs in Firefox's copy, asked in its popup.
const firefoxRuns = (browser) => browser.evaluate(browser.popup, "browser.runtime.getManifest().version");

const home = mkdtempSync(join(tmpdir(), "hushwell-upgrade-"));
const folders = Object.fromEntries(["home", "data", "config", "tmp", "runtime", "chromium", "firefox"].map((name) => {
    mkdirSync(join(home, name), { mode: 0o700 });
    return [name, join(home, name)];
}));
// The server and the browsers share the home of the person the test plays, as a session's programs do.
Object.assign(process.env, { HOME: folders.home, XDG_DATA_HOME: folders.data, XDG_CONFIG_HOME: folders.config,
    XDG_CACHE_HOME: join(folders.home, ".cache"), TMPDIR: folders.tmp, XDG_RUNTIME_DIR: folders.runtime });

let server;
let sites;
let chromium;
let firefox;
const peers = [];
// Both browsers as a person starts them, in the profiles they keep across restarts.
const launch = async () => {
    chromium = await ChromiumDriver.launch({ sitesPort: sites.port, installed: true, popup: false,
        profile: folders.chromium });
    firefox = await FirefoxDriver.launch({ sitesPort: sites.port, hosts: HOSTS, installed: true,
        profile: folders.firefox });
};
const blocking = async () => {
    assert.equal(await chromium.landsOn(sites.url("a.test")), "blocked");
    assert.equal(await chromium.landsOn(sites.url("b.test")), "site b.test/");
    assert.ok((await firefox.goto(sites.url("a.test"))).url.startsWith(firefox.blockedPage()), "Firefox blocks");
};
try {
    let log = "";
    server = spawnTracked(SERVER, [], { stdio: ["ignore", "pipe", "pipe"] });
    for (const stream of [server.stdout, server.stderr])
        stream.on("data", (chunk) => { log += chunk.toString(); });
    await waitFor(() => log.includes("Server is up!"), 10000, "the installed server");

    sites = await new TestSites().start();
    const gui = await new GuiPeer().open();
    peers.push(gui);
    await launch();
    await gui.waitForExtensions(2, 30000);
    const earlier = installedVersion();
    assert.equal(await chromiumRuns(chromium), earlier);
    assert.equal(await firefoxRuns(firefox), earlier);
    gui.block(["a.test"]);
    await waitFor(async () => (await chromium.landsOn(sites.url("a.test"))) === "blocked", 10000, "the block");
    await blocking();
    // The end of the block, as the last push told it.
    const unblockTime = gui.texts.filter((text) => text.startsWith("{")).map((text) => JSON.parse(text).unblockTime)
        .filter(Boolean).at(-1);
    const before = inode(SERVER);

    execFileSync("dpkg", ["-i", mainDeb, strictDeb], { stdio: "pipe" });
    assert.notEqual(inode(SERVER), before, "dpkg put a new program in place");
    const later = installedVersion();
    assert.notEqual(later, earlier, "the later package's extension has a version of its own");
    // The same process runs the new program within seconds.
    await waitFor(() => inode(`/proc/${server.pid}/exe`) === inode(SERVER), 15000, "the server on its new program");
    assert.equal(server.exitCode, null, `the server ended:\n${log}`);

    // A GUI that connects finds the same block; the browsers' extensions have come back to it.
    const again = await waitFor(() => new GuiPeer().open().catch(() => null), 10000, "the server after the upgrade");
    peers.push(again);
    const state = JSON.parse(again.texts.find((text) => text.startsWith("{")));
    assert.equal(state.unblockTime, unblockTime);
    assert.deepEqual(state.blockList.sites, ["a.test"]);
    await again.waitForExtensions(2, 20000);
    await blocking();

    // A restart of each browser, and the new extension runs, connected and blocking: Chromium,
    // which only takes a version above the one it has, orders the two as dpkg does.
    await chromium.quit();
    await firefox.quit();
    await again.waitForExtensions(0);
    await launch();
    // Chromium unpacks the update into the profile, then runs it; the extensions page, a busy page
    // of its own, is only asked once it is there.
    await waitFor(() => existsSync(join(folders.chromium, "Default", "Extensions", identity.chromium.id, `${later}_0`)),
        30000, `Chromium to unpack the extension ${later}`, 500);
    await waitFor(async () => (await chromiumRuns(chromium)) === later, 10000, `Chromium on the extension ${later}`);
    assert.equal(await firefoxRuns(firefox), later);
    await again.waitForExtensions(2, 20000);
    await blocking();
    console.log(`upgrade: server ${server.pid} went over to the new program; block until ${unblockTime} kept, `
        + `Chromium and Firefox blocking, and after a restart running the extension ${later} (was ${earlier})`);
} finally {
    for (const peer of peers)
        peer.close();
    await chromium?.quit();
    await firefox?.quit();
    await endProcess(server);
    await sites?.stop();
    rmSync(home, { recursive: true, force: true });
}
