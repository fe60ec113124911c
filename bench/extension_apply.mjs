// Time from a GUI's block command until the extension's rules are in force, in Debian's Chromium
// and Firefox ESR, for 10, 1 000 and 10 000 sites; beside it, in the same runs, the time until a
// bare extension socket has the server's push. "In force" is read back through the extension:
// its dynamic rules hold every listed host. Then one navigation to the last host must be blocked.
//
// Needs the build (hushwell-server, build/extension) and the tests' Node.js packages
// (scripts/setup), and port 40000: run it in a network namespace of its own,
//   unshare -n sh -c 'ip link set lo up && node bench/extension_apply.mjs'
import { ChromiumDriver } from "../tests/extension/lib/chromium.mjs";
import { FirefoxDriver } from "../tests/extension/lib/firefox.mjs";
import { ExtensionPeer, GuiPeer, HushwellServer, waitFor } from "../tests/extension/lib/server.mjs";
import { TestSites } from "../tests/extension/lib/sites.mjs";

const SIZES = [10, 1000, 10000];
const RUNS = 5;
const hostsOf = (count) => Array.from({ length: count }, (_, i) => `site${i}.test`);

// Listed hosts in the dynamic rules, counted inside the extension page so that little crosses.
const COUNT_HOSTS = `(globalThis.browser ?? globalThis.chrome).declarativeNetRequest.getDynamicRules()
    .then((rules) => rules.reduce((sum, rule) => sum + (rule.condition.requestDomains?.length ?? 0), 0))`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
                await waitFor(async () => (await countHosts(browser)) === 0, 20000, "no rules");
                const seen = probe.texts.length;
                const start = performance.now();
                gui.send("block-" + (Math.floor(Date.now() / 1000) + 3600));
                await waitFor(async () => (await countHosts(browser)) === size, 20000, `${size} hosts in force`, 2);
                inForce.push(performance.now() - start);
                const pushed = await waitFor(() => probe.texts.slice(seen).find((entry) => entry.text.length > 0), 5000,
                    "the probe's push");
                push.push(pushed.at - start);
            }
            const page = await browser.goto(sites.url(hosts[size - 1]));
            if (!page.url.startsWith(browser.blockedPage()))
                throw new Error(`${name}: ${hosts[size - 1]} is not blocked with ${size} sites`);
            rows.push({ size, push: median(push), inForce: median(inForce), worst: Math.max(...inForce) });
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

console.log(`extension_apply: block command until the rules are in force, median (worst) of ${RUNS} runs, ms`);
console.log("browser    sites   server push   rules in force");
for (const [name, launch, countHosts] of browsers) {
    for (const row of await measure(name, launch, countHosts)) {
        console.log(`${name.padEnd(9)} ${String(row.size).padStart(6)}   ${row.push.toFixed(1).padStart(11)}   ` +
            `${row.inForce.toFixed(1).padStart(8)} (${row.worst.toFixed(1)})`);
    }
}
