// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// First the extension's reading of a 100 000-site state (parseBlockState) beside JSON.parse of the
// same text, in turns, in Node.js and in each browser's extension page.
//
// Time from a GUI's block command until the extension's rules are in force, in Debian's Chromium
// and Firefox ESR, for 10 to 100 000 sites; beside it, in the same runs, the time until a bare
// extension socket has the server's push. Each block starts from an extension at rest (the unblock
// before it applied and stored). "In force" is read back through the extension: the pages' rules
// hold the last listed host (and, checked once timed, every one). Then one navigation to the last
// host must be blocked.
//
// Then what the navigation check costs: the load time of an unlisted page during a block of 0
// and of 10 000 listed sites, with the extension as built and with a copy of it that lacks the
// check's permissions (so the check stays off), in the same run; and, without a browser, the
// time the check takes to look one address up in a list of 10 000 sites.
//
// Parts by name, all by default: node bench/extension_apply.mjs [parse] [apply] [check].
//
// Needs the build (hushwell-server, build/extension) and the tests' Node.js packages
// (scripts/setup), and port 40000: run it in a network namespace of its own,
//   unshare -n sh -c 'ip link set lo up && node bench/extension_apply.mjs'
import { rmSync } from "node:fs";
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { HOSTS_PER_RULE, coveringSite, parseBlockState } from "../extension/src/hsrules.js";
import { ChromiumDriver } from "../tests/extension/lib/chromium.mjs";
import { extensionDir } from "../tests/extension/lib/extension.mjs";
import { FirefoxDriver } from "../tests/extension/lib/firefox.mjs";
import { ExtensionPeer, GuiPeer, HushwellServer, waitFor } from "../tests/extension/lib/server.mjs";
import { TestSites } from "../tests/extension/lib/sites.mjs";

const SIZES = [10, 1000, 10000, 100000];
const RUNS = 5;
const hostsOf = (count) => Array.from({ length: count }, (_, i) => `site${i}.test`);

// Listed hosts in the dynamic rules for pages (frames have rules of their own), counted inside the
// extension page so that little crosses.
const COUNT_HOSTS = `(globalThis.browser ?? globalThis.chrome).declarativeNetRequest.getDynamicRules()
    .then((rules) => rules.filter((rule) => rule.condition.resourceTypes.includes("main_frame"))
        .reduce((sum, rule) => sum + (rule.condition.requestDomains?.length ?? 0), 0))`;

// Whether the last of the pages' host rules for `size` hosts holds the last host. The rules that block
// pages come in one update, so they are all in force then; asking for one rule keeps the question
// cheap (all of them take the browser about as long to hand over as to take in), and the count
// above confirms the whole set once the time is taken.
const LAST_PAGE_HOST = (size) => `(globalThis.browser ?? globalThis.chrome).declarativeNetRequest
    .getDynamicRules({ ruleIds: [${Math.ceil(size / HOSTS_PER_RULE)}] })
    .then((rules) => rules.some((rule) => rule.condition.resourceTypes.includes("main_frame")
        && (rule.condition.requestDomains ?? []).includes(${JSON.stringify(`site${size - 1}.test`)})))`;

const STATUS_AT_REST = `(globalThis.browser ?? globalThis.chrome).storage.local.get("status")
    .then(({ status }) => status?.block === false && status.appliedAt !== undefined)`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) => [Math.min(...values), median(values), Math.max(...values)]
    .map((value) => value.toFixed(1)).join(" / ");

const PARSE_SITES = 100000;
const PARSE_ROUNDS = 15;
// Each turn times this many readings in a row: Firefox gives extension pages a clock of whole
// milliseconds, about what one JSON.parse of the text takes.
const PARSE_REPEATS = 5;

// Times of parseBlockState and of JSON.parse over the state of `count` sites as the server pushes it
// (Indented), in turns, each the mean of `repeats` readings. Runs where it is given: its source is
// sent to the browsers' pages.
function parseRounds(rules, count, rounds, repeats) {
    const sites = Array.from({ length: count }, (_, i) => `site${i}.test`);
    const text = JSON.stringify({ isWhite: false, sites }, null, 4);
    const times = { state: [], json: [] };
    for (let round = 0; round < rounds; ++round) {
        let start = performance.now();
        for (let i = 0; i < repeats; ++i) {
            if (rules.parseBlockState(text).sites.length !== count)
                throw new Error("the state lost sites");
        }
        times.state.push((performance.now() - start) / repeats);
        start = performance.now();
        for (let i = 0; i < repeats; ++i)
            JSON.parse(text);
        times.json.push((performance.now() - start) / repeats);
    }
    return times;
}

const PARSE_IN_PAGE = `import("./hsrules.js")
    .then((rules) => (${parseRounds})(rules, ${PARSE_SITES}, ${PARSE_ROUNDS}, ${PARSE_REPEATS}))`;

async function measure(name, launch, countHosts) {
    const sites = await new TestSites().start();
    const server = new HushwellServer();
    await server.start();
    const gui = await new GuiPeer().open();
    const probe = await new ExtensionPeer().open();
    const browser = await launch(sites.port);
    await gui.waitForExtensions(2);
    const rows = [];
    try {
        for (const size of SIZES) {
            const hosts = hostsOf(size);
            // The list is stored while no block runs (the extensions hear only ""); the block
            // command is what is timed.
            gui.unblock();
            gui.send("blockList-" + JSON.stringify({ isWhite: false, sites: hosts }, null, 4));
            const push = [];
            const inForce = [];
            for (let run = 0; run < RUNS; ++run) {
                gui.unblock();
                // From an extension at rest: the unblock applied and stored.
                await waitFor(async () => (await countHosts(browser)) === 0
                    && (await browser.evaluate(browser.popup, STATUS_AT_REST)), 20000, "no rules");
                const seen = probe.texts.length;
                const start = performance.now();
                gui.send("block-" + (Math.floor(Date.now() / 1000) + 3600));
                await waitFor(() => browser.evaluate(browser.popup, LAST_PAGE_HOST(size)), 20000,
                    `${size} hosts in force`, 2);
                inForce.push(performance.now() - start);
                if ((await countHosts(browser)) !== size)
                    throw new Error(`${name}: not all of ${size} hosts are in the rules`);
                const pushed = await waitFor(() => probe.texts.slice(seen).find((entry) => entry.text.length > 0), 5000,
                    "the probe's push");
                push.push(pushed.at - start);
            }
            // From a blank tab: a blocked page left open goes on to its address when a block ends.
            await browser.goto("about:blank");
            const page = await browser.goto(sites.url(hosts[size - 1]));
            if (!page.url.startsWith(browser.blockedPage()))
                throw new Error(`${name}: ${hosts[size - 1]} is not blocked with ${size} sites`);
            rows.push({ size, push, inForce });
        }
    } finally {
        probe.close();
        gui.close();
        await browser.close();
        await server.dispose();
        await sites.stop();
    }
    return rows;
}

const browsers = [
    ["chromium", (port) => ChromiumDriver.launch({ sitesPort: port }),
        (browser) => browser.evaluate(browser.popup, COUNT_HOSTS)],
    ["firefox", (port) => FirefoxDriver.launch({ sitesPort: port, hosts: SIZES.map((size) => `site${size - 1}.test`) }),
        (browser) => browser.evaluate(browser.popup, COUNT_HOSTS)],
];

const CHECK_SIZES = [0, 10000];
const LOADS = 60;
// Each build is measured this many times, in turn with the other.
const LOAD_ROUNDS = 7;
const FREE_HOST = "free.test";

// The built extension without the permissions its navigation check needs: the check stays off.
async function withoutCheck(browser) {
    const folder = await mkdtemp(join(tmpdir(), `hushwell-nocheck-${browser}-`));
    await cp(extensionDir(browser), folder, { recursive: true });
    const manifestFile = join(folder, "manifest.json");
    const manifest = JSON.parse(await readFile(manifestFile, "utf8"));
    manifest.permissions = manifest.permissions.filter((name) => !["webNavigation", "scripting", "tabs"].includes(name));
    await writeFile(manifestFile, JSON.stringify(manifest, null, 2));
    return folder;
}

// Median load time of an unlisted page, for each list size, in one browser with one build.
async function measureLoads(launch, extension) {
    const sites = await new TestSites().start();
    const server = new HushwellServer();
    await server.start();
    const gui = await new GuiPeer().open();
    const browser = await launch(sites.port, extension);
    await gui.waitForExtensions(1);
    const medians = {};
    try {
        for (const size of CHECK_SIZES) {
            gui.block(hostsOf(size));
            await waitFor(async () => {
                const status = await browser.status();
                return status.block && status.sites.endsWith(` ${size}`);
            }, 20000, `a block of ${size} sites`);
            const times = [];
            for (let i = 0; i < LOADS; ++i) {
                const url = sites.url(FREE_HOST, `/page?n=${size}-${i}`);
                const start = performance.now();
                const page = await browser.goto(url);
                times.push(performance.now() - start);
                if (page.url !== url)
                    throw new Error(`${url} did not load: ${page.url}`);
            }
            medians[size] = median(times);
        }
    } finally {
        gui.close();
        await browser.close();
        await server.dispose();
        await sites.stop();
    }
    return medians;
}

const loadBrowsers = [
    ["chromium", (port, extension) => ChromiumDriver.launch({ sitesPort: port, lang: "en", extensionFolder: extension })],
    ["firefox", (port, extension) => FirefoxDriver.launch({ sitesPort: port, hosts: [FREE_HOST], extensionFolder: extension })],
];

// The check's own work for one address, outside any browser.
function lookupCost(size) {
    const state = parseBlockState(JSON.stringify({ isWhite: false, sites: hostsOf(size) }));
    coveringSite(state, "http://warm.test/");
    const rounds = 20000;
    const start = performance.now();
    for (let i = 0; i < rounds; ++i)
        coveringSite(state, `https://www.page${i}.example.org/a//b%2Dc?q=${i}`);
    return (performance.now() - start) / rounds;
}

async function parseInBrowser(launch) {
    const sites = await new TestSites().start();
    const browser = await launch(sites.port);
    try {
        return await browser.evaluate(browser.popup, PARSE_IN_PAGE);
    } finally {
        await browser.close();
        await sites.stop();
    }
}

const PARTS = ["parse", "apply", "check"];
const asked = process.argv.slice(2);
if (asked.some((part) => !PARTS.includes(part)))
    throw new Error(`unknown part; the parts are ${PARTS.join(" ")}`);
const runs = (part) => asked.length === 0 || asked.includes(part);

// The browsers and the server get a home of their own, so that a run leaves nothing in the
// person's own (Chromium and Firefox write crash-report settings there whatever their profile).
const home = await mkdtemp(join(tmpdir(), "hushwell-bench-home-"));
for (const [name, folder] of [["HOME", "home"], ["XDG_CONFIG_HOME", "config"], ["XDG_CACHE_HOME", "cache"],
    ["XDG_DATA_HOME", "data"]]) {
    process.env[name] = join(home, folder);
    await mkdir(process.env[name]);
}
process.on("exit", () => rmSync(home, { recursive: true, force: true }));

async function printParse() {
    console.log(`extension_apply: a state of ${PARSE_SITES} sites read by parseBlockState beside JSON.parse of it, ` +
        `min / median / max of ${PARSE_ROUNDS} turns of ${PARSE_REPEATS} readings, ms a reading (aim: within 5x)`);
    console.log("engine     parseBlockState        JSON.parse             ratio");
    const engines = [
        ["node", async () => parseRounds(await import("../extension/src/hsrules.js"), PARSE_SITES, PARSE_ROUNDS,
            PARSE_REPEATS)],
        ...browsers.map(([name, launch]) => [name, () => parseInBrowser(launch)]),
    ];
    for (const [name, run] of engines) {
        const { state, json } = await run();
        console.log(`${name.padEnd(9)}  ${spread(state).padEnd(21)}  ${spread(json).padEnd(21)}  ` +
            `${(median(state) / median(json)).toFixed(2)}x`);
    }
    console.log("");
}

async function printApply() {
    console.log(`extension_apply: block command until the rules are in force, min / median / max of ${RUNS} runs, ` +
        "ms (aims at 100000 sites: Chromium under 200, Firefox under 800)");
    console.log("browser    sites   server push            rules in force");
    for (const [name, launch, countHosts] of browsers) {
        for (const row of await measure(name, launch, countHosts)) {
            console.log(`${name.padEnd(9)} ${String(row.size).padStart(6)}   ${spread(row.push).padEnd(21)}  ` +
                `${spread(row.inForce)}`);
        }
    }
    console.log("");
}

async function printCheck() {
    console.log(`extension_apply: load time of an unlisted page during a block, median of ${LOAD_ROUNDS} browser ` +
        `runs of ${LOADS} loads each, ms`);
    console.log("browser    listed   with the check   without it   difference");
    for (const [name, launch] of loadBrowsers) {
        const bare = await withoutCheck(name);
        try {
            // Both builds in turn, so that a slow moment of the machine falls on both.
            const rounds = [];
            for (let round = 0; round < LOAD_ROUNDS; ++round) {
                rounds.push({ check: await measureLoads(launch, extensionDir(name)),
                    none: await measureLoads(launch, bare) });
            }
            for (const size of CHECK_SIZES) {
                const check = median(rounds.map((round) => round.check[size]));
                const none = median(rounds.map((round) => round.none[size]));
                console.log(`${name.padEnd(9)} ${String(size).padStart(6)}   ${check.toFixed(1).padStart(14)}   ` +
                    `${none.toFixed(1).padStart(10)}   ${(check - none).toFixed(1).padStart(10)}`);
            }
        } finally {
            await rm(bare, { recursive: true, force: true });
        }
    }
    console.log("");
    for (const size of CHECK_SIZES) {
        console.log(`extension_apply: the check's look-up of one address among ${size} sites: ` +
            `${(lookupCost(size) * 1000).toFixed(1)} µs`);
    }
}

if (runs("parse"))
    await printParse();
if (runs("apply"))
    await printApply();
if (runs("check"))
    await printCheck();
