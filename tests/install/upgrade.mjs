// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// An upgrade as a person lives through it, run by tst_packages.sh in its namespaces with the
// earlier packages installed: the installed server runs a block that Debian's Chromium (with
// strict mode's policy copy of the extension) enforces; the later packages are installed over
// them with dpkg; the running server goes over to its new program in the same process, keeps
// the block, and Chromium's extension comes back to it and blocks as before.
//   node upgrade.mjs <hushwell.deb> <hushwell-strict.deb>
// HUSHWELL_EXTENSION_DIR names the later build's extension folder (its ids).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ChromiumDriver } from "../extension/lib/chromium.mjs";
import { GuiPeer, endProcess, spawnTracked, waitFor } from "../extension/lib/server.mjs";
import { TestSites } from "../extension/lib/sites.mjs";

const SERVER = "/usr/bin/hushwell-server";
const [mainDeb, strictDeb] = process.argv.slice(2);
const inode = (path) => statSync(path).ino;

const home = mkdtempSync(join(tmpdir(), "hushwell-upgrade-"));
const folders = Object.fromEntries(["home", "data", "config", "tmp", "runtime"].map((name) => {
    mkdirSync(join(home, name), { mode: 0o700 });
    return [name, join(home, name)];
}));
const env = { ...process.env, HOME: folders.home, XDG_DATA_HOME: folders.data, XDG_CONFIG_HOME: folders.config,
    TMPDIR: folders.tmp, XDG_RUNTIME_DIR: folders.runtime };

let server;
let sites;
let browser;
const peers = [];
try {
    let log = "";
    server = spawnTracked(SERVER, [], { env, stdio: ["ignore", "pipe", "pipe"] });
    for (const stream of [server.stdout, server.stderr])
        stream.on("data", (chunk) => { log += chunk.toString(); });
    await waitFor(() => log.includes("Server is up!"), 10000, "the installed server");

    sites = await new TestSites().start();
    const gui = await new GuiPeer().open();
    peers.push(gui);
    browser = await ChromiumDriver.launch({ sitesPort: sites.port, installed: true, popup: false });
    await gui.waitForExtensions(1, 30000);
    gui.block(["a.test"]);
    await waitFor(async () => (await browser.landsOn(sites.url("a.test"))) === "blocked", 10000, "the block");
    // The end of the block, as the last push told it.
    const unblockTime = gui.texts.filter((text) => text.startsWith("{")).map((text) => JSON.parse(text).unblockTime)
        .filter(Boolean).at(-1);
    const before = inode(SERVER);

    execFileSync("dpkg", ["-i", mainDeb, strictDeb], { stdio: "pipe" });
    assert.notEqual(inode(SERVER), before, "dpkg put a new program in place");
    // The same process runs the new program within seconds.
    await waitFor(() => inode(`/proc/${server.pid}/exe`) === inode(SERVER), 15000, "the server on its new program");
    assert.equal(server.exitCode, null, `the server ended:\n${log}`);

    // A GUI that connects finds the same block; Chromium's extension has come back to it.
    const again = await waitFor(() => new GuiPeer().open().catch(() => null), 10000, "the server after the upgrade");
    peers.push(again);
    const state = JSON.parse(again.texts.find((text) => text.startsWith("{")));
    assert.equal(state.unblockTime, unblockTime);
    assert.deepEqual(state.blockList.sites, ["a.test"]);
    await again.waitForExtensions(1, 20000);
    assert.equal(await browser.landsOn(sites.url("a.test")), "blocked");
    assert.equal(await browser.landsOn(sites.url("b.test")), "site b.test/");
    console.log(`upgrade: server ${server.pid} went over to the new program; block until ${unblockTime} kept, `
        + "Chromium blocking");
} finally {
    for (const peer of peers)
        peer.close();
    await browser?.quit();
    await endProcess(server);
    await sites?.stop();
    rmSync(home, { recursive: true, force: true });
}
