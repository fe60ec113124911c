// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Chromium with the extension loaded, driven over its DevTools protocol with `ws` alone (the
// browser is Debian's, never a download). A tab is the session id of one page target; the
// extension's service worker is never attached, so the browser stops and revives it as it
// would for a person. One tab shows the popup, the others navigate.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { BrowserDriver, announcedAddress } from "./browser.mjs";
import { READ_PAGE, chromiumExecutable, chromiumFlags, extensionDir, identity } from "./extension.mjs";
import { RpcSocket } from "./rpc.mjs";
import { endProcess, spawnTracked, waitFor, within } from "./server.mjs";

const LOAD_TIMEOUT_MS = 10000;

export class ChromiumDriver extends BrowserDriver {
    // `sitesPort`: where the test sites listen; every *.test host leads there. `popup`: whether a
    // tab keeps the popup page open for status() and rules().
    // `installed`: Chromium as a person starts it, through Debian's launcher /usr/bin/chromium,
    // finding the extension where the package put it. `profile`: a profile folder to use and keep
    // (by default a new one, removed on close). `args`: more flags.
    // `extension: false`: the browser is not expected to have the extension.
    // `hosts`: test hosts whose pages may register service workers (over plain http).
    // `extensionFolder`: another build of the extension than the one under build/.
    // `moreExtensions`: the folders of other extensions to load beside it, as `{ folder }`.
    async start({ sitesPort, lang, popup = true, installed = false, profile, args = [], extension = true, hosts = [],
        extensionFolder = extensionDir("chromium"), moreExtensions = [] }) {
        this.keepProfile = Boolean(profile);
        this.profile = profile ?? await mkdtemp(join(tmpdir(), "hushwell-chromium-"));
        // Names with a trailing dot as well: the browser looks them up as they are.
        const hostRules = `MAP *.test 127.0.0.1:${sitesPort}, MAP *.test. 127.0.0.1:${sitesPort}`;
        const folders = [extensionFolder, ...moreExtensions.map((more) => more.folder)].join(",");
        const flags = chromiumFlags({ hostRules, extension: installed ? null : folders, lang, secureHosts: hosts });
        // Chromium on Linux takes its interface language from the environment.
        const env = lang ? { ...process.env, LANGUAGE: lang } : process.env;
        this.process = spawnTracked(installed ? "/usr/bin/chromium" : chromiumExecutable(),
            ["--headless", "--remote-debugging-port=0", `--user-data-dir=${this.profile}`, ...flags, ...args,
                "about:blank"],
            // A group of its own, so that its helper processes end with it (see close()).
            { env, stdio: ["ignore", "ignore", "pipe"], detached: true });
        // What it logs, for the load errors it would show a person as a dialog.
        this.log = "";
        this.process.stderr.on("data", (chunk) => {
            this.log += chunk.toString();
        });
        this.cdp = await new RpcSocket().open(
            await announcedAddress(this.process, /DevTools listening on (ws:\/\/\S+)/, "Chromium", "DevTools"));

        // The tab the browser opened with, not one the extension may have opened beside it.
        const mainTab = (targetInfos) => (targetInfos.find((target) => target.type === "page"
            && target.url === "about:blank") ?? targetInfos.find((target) => target.type === "page")).targetId;
        if (!extension) {
            const { targetInfos } = await this.cdp.call("Target.getTargets");
            this.tab = await this.attach(mainTab(targetInfos));
            return;
        }
        // A policy's forced install comes some seconds after the start.
        const worker = await waitFor(async () => {
            const { targetInfos } = await this.cdp.call("Target.getTargets");
            return targetInfos.find((target) =>
                target.type === "service_worker" && target.url.startsWith("chrome-extension://"));
        }, installed ? 30000 : 10000, "the extension's service worker");
        this.extensionId = new URL(worker.url).host;
        this.origin = `chrome-extension://${this.extensionId}`;
        const { targetInfos } = await this.cdp.call("Target.getTargets");
        this.tab = await this.attach(mainTab(targetInfos));
        if (popup)
            this.popup = await this.openTab(`${this.origin}/popup.html`);
    }

    constructor() {
        super();
        this.targets = new Map();
    }

    get name() {
        return "chromium";
    }

    get expectedId() {
        return identity.chromium.id;
    }

    async attach(targetId) {
        const { sessionId } = await this.cdp.call("Target.attachToTarget", { targetId, flatten: true });
        this.targets.set(sessionId, targetId);
        await this.cdp.call("Page.enable", {}, { sessionId });
        return sessionId;
    }

    async evaluate(tab, expression) {
        const { result, exceptionDetails } = await this.cdp.call("Runtime.evaluate",
            { expression, returnByValue: true, awaitPromise: true }, { sessionId: tab });
        if (exceptionDetails)
            throw new Error(`script: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        return result.value;
    }

    // Resolves when the tab's main frame has loaded a new document (or after the timeout, when a
    // navigation ends without one: a refused or aborted load).
    loaded(tab) {
        return new Promise((resolve) => {
            const timer = setTimeout(() => {
                stop();
                resolve();
            }, LOAD_TIMEOUT_MS);
            const stop = this.cdp.onEvent((event) => {
                if (event.sessionId === tab && event.method === "Page.loadEventFired") {
                    clearTimeout(timer);
                    stop();
                    resolve();
                }
            });
        });
    }

    // Chromium lets no debugger into the pages of an extension that a policy installed, so there
    // a new tab is watched from outside: where `url` leads, "blocked" (the extension's blocked
    // page) or the title of the test site's page ("site <host>/").
    async landsOn(url) {
        const { targetId } = await this.cdp.call("Target.createTarget", { url });
        try {
            const target = await waitFor(async () => {
                const { targetInfos } = await this.cdp.call("Target.getTargets");
                const found = targetInfos.find((item) => item.targetId === targetId);
                return found && (found.url.startsWith(this.blockedPage()) || found.title.startsWith("site ")) && found;
            }, 10000, `where ${url} leads`);
            return target.url.startsWith(this.blockedPage()) ? "blocked" : target.title;
        } finally {
            await this.cdp.call("Target.closeTarget", { targetId }).catch(() => {});
        }
    }

    // Loads `url` in the main tab; returns where the tab ended up.
    async goto(url, tab = this.tab) {
        const loaded = this.loaded(tab);
        const { loaderId } = await this.cdp.call("Page.navigate", { url }, { sessionId: tab });
        // A navigation within the document loads nothing.
        if (loaderId)
            await loaded;
        return this.page(tab);
    }

    page(tab = this.tab) {
        return waitFor(() => this.evaluate(tab, READ_PAGE), LOAD_TIMEOUT_MS, "the page to load");
    }

    // Where the tab is now, without waiting for its page.
    async url(tab = this.tab) {
        const { targetInfo } = await this.cdp.call("Target.getTargetInfo", { targetId: this.targets.get(tab) });
        return targetInfo.url;
    }

    // The addresses of every frame below the tab's page. Frames of other sites run in processes of
    // their own: they are targets of their own, below the page's or another frame's.
    async frameUrls(tab = this.tab) {
        const { frameTree } = await this.cdp.call("Page.getFrameTree", {}, { sessionId: tab });
        const urls = [];
        const walk = (node) => {
            for (const child of node.childFrames ?? []) {
                urls.push(child.frame.url + (child.frame.urlFragment ?? ""));
                walk(child);
            }
        };
        walk(frameTree);
        const { targetInfos } = await this.cdp.call("Target.getTargets");
        const frames = targetInfos.filter((target) => target.type === "iframe");
        const below = new Set([this.targets.get(tab)]);
        for (let grown = true; grown;) {
            grown = false;
            for (const frame of frames) {
                if (!below.has(frame.targetId) && below.has(frame.parentId)) {
                    below.add(frame.targetId);
                    urls.push(frame.url);
                    grown = true;
                }
            }
        }
        return urls;
    }

    async reload(tab = this.tab) {
        const loaded = this.loaded(tab);
        await this.cdp.call("Page.reload", {}, { sessionId: tab });
        await loaded;
    }

    async openTab(url) {
        const { targetId } = await this.cdp.call("Target.createTarget", { url: "about:blank" });
        const tab = await this.attach(targetId);
        await this.goto(url, tab);
        return tab;
    }

    // A tab with another extension's page.
    openOtherExtensionPage(url) {
        return this.openTab(url);
    }

    async closeTab(tab) {
        await this.cdp.call("Target.closeTarget", { targetId: this.targets.get(tab) });
        this.targets.delete(tab);
    }

    // Ends the browser as a person does, so that its profile is saved as after a normal session.
    async quit() {
        await this.close();
    }

    async close() {
        if (this.process && this.process.exitCode === null && this.process.signalCode === null) {
            const ended = new Promise((resolve) => this.process.once("exit", resolve));
            await this.cdp?.call("Browser.close", {}, {}, 5000).catch(() => {});
            await within(ended, 10000);
        }
        this.cdp?.close();
        await endProcess(this.process);
        // Helpers that outlive the browser would still write into the profile and hold the test's
        // pipes open.
        try {
            process.kill(-this.process.pid, "SIGKILL");
        } catch {
            // the group has ended
        }
        if (this.profile && !this.keepProfile)
            await rm(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
}
