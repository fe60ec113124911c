// Chromium with the extension loaded, driven over the DevTools protocol by hand and through page
// targets only. Playwright attaches to the extension's service worker, and an attached worker is
// never stopped, which would hide what an idle browser does to it.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { READ_PAGE, chromiumExecutable, chromiumFlags, extensionDir, identity } from "./extension.mjs";
import { RpcSocket } from "./rpc.mjs";
import { endProcess, spawnTracked, waitFor } from "./server.mjs";

export class RawChromiumDriver {
    static async launch({ sitesPort }) {
        const driver = new RawChromiumDriver();
        driver.profile = await mkdtemp(join(tmpdir(), "hushwell-chromium-"));
        const flags = chromiumFlags(
            { hostRules: `MAP *.test 127.0.0.1:${sitesPort}`, extension: extensionDir("chromium") });
        driver.process = spawnTracked(chromiumExecutable(),
            ["--headless", "--remote-debugging-port=0", `--user-data-dir=${driver.profile}`, ...flags, "about:blank"],
            { stdio: ["ignore", "ignore", "pipe"] });
        let output = "";
        driver.process.stderr.on("data", (chunk) => {
            output += chunk.toString();
        });
        const listening = /DevTools listening on (ws:\/\/\S+)/;
        await waitFor(() => listening.test(output) || driver.process.exitCode !== null, 30000,
            "Chromium's DevTools port");
        if (!listening.test(output))
            throw new Error(`Chromium did not start:\n${output}`);
        driver.cdp = await new RpcSocket().open(output.match(listening)[1]);

        const worker = await waitFor(async () => {
            const { targetInfos } = await driver.cdp.call("Target.getTargets");
            return targetInfos.find((target) =>
                target.type === "service_worker" && target.url.startsWith("chrome-extension://"));
        }, 10000, "the extension's service worker");
        driver.extensionId = new URL(worker.url).host;
        const { targetInfos } = await driver.cdp.call("Target.getTargets");
        const page = targetInfos.find((target) => target.type === "page");
        ({ sessionId: driver.session } = await driver.cdp.call("Target.attachToTarget",
            { targetId: page.targetId, flatten: true }));
        return driver;
    }

    get name() {
        return "chromium";
    }

    get expectedId() {
        return identity.chromium.id;
    }

    blockedPage() {
        return `chrome-extension://${this.extensionId}/blocked.html`;
    }

    async evaluate(expression) {
        const { result, exceptionDetails } = await this.cdp.call("Runtime.evaluate",
            { expression, returnByValue: true, awaitPromise: true }, { sessionId: this.session });
        if (exceptionDetails)
            throw new Error(`script: ${exceptionDetails.text}`);
        return result.value;
    }

    async goto(url) {
        await this.cdp.call("Page.navigate", { url }, { sessionId: this.session });
        return waitFor(() => this.evaluate(READ_PAGE), 10000, "the page to load");
    }

    async close() {
        this.cdp?.close();
        await endProcess(this.process);
        await rm(this.profile, { recursive: true, force: true });
    }
}
