// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Firefox ESR with the extension installed through its built-in WebDriver BiDi (Debian has no
// geckodriver). Host names resolve to the loopback through the network.dns.localDomains pref.
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { BrowserDriver, announcedAddress } from "./browser.mjs";
import { READ_PAGE, extensionDir, firefoxExecutable, identity } from "./extension.mjs";
import { RpcSocket } from "./rpc.mjs";
import { endProcess, spawnTracked, waitFor, within } from "./server.mjs";

// A fixed internal id for the extension, so that the tests know its pages' addresses.
const EXTENSION_UUID = "6f1b7c3e-5d2a-4e8f-9b0c-1a2b3c4d5e6f";

function userPrefs(prefs) {
    return Object.entries(prefs)
        .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});`)
        .join("\n");
}

export class FirefoxDriver extends BrowserDriver {
    // `hosts`: every host name the test will open, on port 80, which leads to `sitesPort`.
    // `popup`: whether a tab keeps the popup page open for status().
    // `installed`: Firefox finds the extension where the package put it (nothing is installed
    // through the remote protocol). `profile`: a profile folder to use and keep (by default a new
    // one, removed on close). `extensionFolder`: another build of the extension than the one under
    // build/. `moreExtensions`: other extensions to install beside it, as `{ folder, id, uuid }`.
    // `privateWindows`: the extension may run in private windows, as a person allows it in about:addons.
    async start({ hosts = [], sitesPort, prefs = {}, popup = true, installed = false, profile,
        extensionFolder = extensionDir("firefox"), moreExtensions = [], privateWindows = false }) {
        this.hosts = hosts;
        this.keepProfile = Boolean(profile);
        this.profile = profile ?? await mkdtemp(join(tmpdir(), "hushwell-firefox-"));
        // Firefox takes the add-ons' granted permissions over from this file of older releases
        // into a new profile's store.
        if (privateWindows) {
            await writeFile(join(this.profile, "extension-preferences.json"), JSON.stringify(
                { [identity.firefox.id]: { permissions: ["internal:privateBrowsingAllowed"], origins: [] } }));
        }
        await writeFile(join(this.profile, "user.js"), userPrefs({
            "network.dns.localDomains": hosts.join(","),
            // Service workers on the test hosts, over plain http.
            "dom.securecontext.allowlist": hosts.join(","),
            "devtools.serviceWorkers.testing.enabled": true,
            // Reader View is offered for articles in a headless browser too.
            "reader.parse-on-load.force-enabled": true,
            "network.socket.forcePort": sitesPort ? `80=${sitesPort}` : "",
            "extensions.webextensions.uuids": JSON.stringify({ [identity.firefox.id]: EXTENSION_UUID,
                ...Object.fromEntries(moreExtensions.map(({ id, uuid }) => [id, uuid])) }),
            "browser.shell.checkDefaultBrowser": false,
            "browser.startup.homepage_override.mstone": "ignore",
            "datareporting.policy.dataSubmissionEnabled": false,
            // The remote agent's own defaults would hide add-ons installed for the whole system
            // (and let profile ones in unasked): a person's Firefox has Debian's.
            ...(installed ? { "extensions.enabledScopes": 15, "extensions.autoDisableScopes": 3 } : {}),
            ...prefs,
        }));
        this.process = spawnTracked(firefoxExecutable(),
            ["--headless", "--no-remote", "--remote-debugging-port=0", "--profile", this.profile],
            { stdio: ["ignore", "pipe", "pipe"] });
        const address = await announcedAddress(this.process, /WebDriver BiDi listening on (ws:\/\/\S+)/, "Firefox",
            "BiDi");
        this.bidi = await new RpcSocket().open(`${address}/session`);
        // A page that asks before it is left waits for an answer (answerLeavePrompts), as for a person.
        await this.bidi.call("session.new",
            { capabilities: { alwaysMatch: { unhandledPromptBehavior: { beforeUnload: "ignore" } } } });
        await this.bidi.call("session.subscribe", { events: ["browsingContext.userPromptOpened"] });
        this.answerLeavePrompts(false);
        if (installed) {
            this.extensionId = identity.firefox.id;
        } else {
            const answer = await this.bidi.call("webExtension.install",
                { extensionData: { type: "path", path: extensionFolder } });
            this.extensionId = answer.extension;
        }
        for (const { folder } of moreExtensions)
            await this.bidi.call("webExtension.install", { extensionData: { type: "path", path: folder } });
        this.origin = `moz-extension://${EXTENSION_UUID}`;
        const tree = await this.bidi.call("browsingContext.getTree", {});
        this.tab = tree.contexts[0].context;
        if (popup)
            this.popup = await this.openExtensionPage("popup.html");
    }

    get name() {
        return "firefox";
    }

    get expectedId() {
        return identity.firefox.id;
    }

    // BiDi may not navigate to extension pages; a web page may open a web-accessible one by a
    // script, which may then open the extension's other pages. (Older releases refuse that step
    // from about:blank, so it starts from one of the test sites.)
    async openExtensionPage(path) {
        const context = await this.openWebAccessible(`${this.origin}/blocked.html`);
        await this.evaluate(context, `location.replace(${JSON.stringify(path)})`);
        await waitFor(async () => (await this.url(context)) === `${this.origin}/${path}`, 10000, `${path} to open`);
        return context;
    }

    // A new tab that a test site sent to `url`, a web-accessible page of an extension.
    async openWebAccessible(url) {
        const { context } = await this.bidi.call("browsingContext.create", { type: "tab" });
        if (this.hosts.length === 0)
            throw new Error("extension pages are opened from a test site: launch with hosts");
        await this.bidi.call("browsingContext.navigate", { context, url: `http://${this.hosts[0]}/`, wait: "complete" });
        await this.evaluate(context, `location.href = ${JSON.stringify(url)}`);
        await waitFor(async () => (await this.url(context)).startsWith(url), 10000, `${url} to open`);
        return context;
    }

    // A tab with another extension's web-accessible page.
    openOtherExtensionPage(url) {
        return this.openWebAccessible(url);
    }

    async url(context = this.tab) {
        const tree = await this.bidi.call("browsingContext.getTree", { root: context, maxDepth: 0 });
        return tree.contexts[0].url;
    }

    // The addresses of every frame below the tab's page.
    async frameUrls(tab = this.tab) {
        const { contexts } = await this.bidi.call("browsingContext.getTree", { root: tab });
        const urls = [];
        const walk = (context) => {
            for (const child of context.children ?? []) {
                urls.push(child.url);
                walk(child);
            }
        };
        contexts.forEach(walk);
        return urls;
    }

    async reload(tab = this.tab) {
        await this.bidi.call("browsingContext.reload", { context: tab, wait: "complete" }).catch(() => {});
    }

    async evaluate(context, expression) {
        const answer = await this.bidi.call("script.evaluate",
            { expression, target: { context }, awaitPromise: true, serializationOptions: { maxObjectDepth: 20 } });
        if (answer.type === "exception")
            throw new Error(`script: ${answer.exceptionDetails.text}`);
        return fromRemote(answer.result);
    }

    async goto(url, tab = this.tab) {
        await this.bidi.call("browsingContext.navigate", { context: tab, url, wait: "complete" }).catch(() => {});
        return this.page(tab);
    }

    async page(tab = this.tab) {
        return waitFor(() => this.evaluate(tab, READ_PAGE), 10000, "the page to load");
    }

    async openTab(url) {
        const { context } = await this.bidi.call("browsingContext.create", { type: "tab" });
        await this.bidi.call("browsingContext.navigate", { context, url, wait: "complete" });
        return context;
    }

    async closeTab(tab) {
        await this.bidi.call("browsingContext.close", { context: tab });
    }

    // The top-level tabs with their addresses.
    async tabs() {
        const tree = await this.bidi.call("browsingContext.getTree", { maxDepth: 0 });
        return tree.contexts.map(({ context, url }) => ({ context, url }));
    }

    // A press of the mouse at the middle of the element `selector` of the tab, as a person's:
    // what only a person's action may do (asking for a permission) runs.
    async press(context, selector) {
        // Only the tab in front takes the mouse.
        await this.bidi.call("browsingContext.activate", { context });
        const { x, y } = await this.evaluate(context, `(() => {
            const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
            return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
        })()`);
        await this.bidi.call("input.performActions", { context, actions: [{ type: "pointer", id: "mouse",
            actions: [{ type: "pointerMove", x, y }, { type: "pointerDown", button: 0 },
                { type: "pointerUp", button: 0 }] }] });
    }

    // How the person answers a page that asks before it is left: `stay` keeps it.
    answerLeavePrompts(stay) {
        this.stopAnswering?.();
        this.stopAnswering = this.bidi.onEvent((event) => {
            if (event.method === "browsingContext.userPromptOpened" && event.params.type === "beforeunload") {
                this.bidi.call("browsingContext.handleUserPrompt", { context: event.params.context, accept: !stay })
                    .catch(() => {});
            }
        });
    }

    // Kills the browser, as a crash or the end of a session does; the profile stays.
    async kill() {
        this.bidi?.close();
        await endProcess(this.process, "SIGKILL");
    }

    // Ends the browser as a person does, so that its profile is saved as after a normal session.
    async quit() {
        const ended = this.process.exitCode === null
            ? new Promise((resolve) => this.process.once("exit", resolve)) : Promise.resolve();
        await this.bidi.call("browser.close").catch(() => {});
        await within(ended, 10000);
        await this.close();
    }

    async close() {
        this.bidi?.close();
        await endProcess(this.process);
        if (this.profile && !this.keepProfile)
            await rm(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
}

// A BiDi remote value as plain JavaScript.
function fromRemote(value) {
    switch (value.type) {
    case "undefined":
    case "null":
        return null;
    case "string":
    case "number":
    case "boolean":
        return value.value;
    case "array":
        return (value.value ?? []).map(fromRemote);
    case "object":
        return Object.fromEntries((value.value ?? [])
            .map(([key, item]) => [typeof key === "string" ? key : fromRemote(key), fromRemote(item)]));
    default:
        return value.value;
    }
}
