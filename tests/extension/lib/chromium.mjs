// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Chromium with the extension loaded, driven over its DevTools protocol with `ws` alone (the
// browser is Debian's, never a download). A tab is the first session id of one page target and
// stays the tab's name when the browser replaces the target (the extension discards a tab before
// it sends it to the blocked page; the discarded tab is a new target on the same address). The
// extension's service worker is never attached, so the browser stops and revives it as it would
// for a person. One tab shows the popup, the others navigate.
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { BrowserDriver, announcedAddress } from "./browser.mjs";
import { READ_PAGE, chromiumExecutable, chromiumFlags, extensionDir, identity } from "./extension.mjs";
import { RpcSocket } from "./rpc.mjs";
import { endProcess, spawnTracked, waitFor, within } from "./server.mjs";

const LOAD_TIMEOUT_MS = 10000;
// How long a target that replaces a closed one may take to appear.
const REPLACEMENT_MS = 5000;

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
    // `headless: false`: a window, on a virtual display of its own (Chromium restores a session
    // only then).
    // `restore`: the last session's tabs instead of a blank one.
    async start({ sitesPort, lang, popup = true, installed = false, profile, args = [], extension = true, hosts = [],
        extensionFolder = extensionDir("chromium"), moreExtensions = [], headless = true, restore = false,
        unresolved = [] }) {
        this.keepProfile = Boolean(profile);
        this.profile = profile ?? await mkdtemp(join(tmpdir(), "hushwell-chromium-"));
        // Names with a trailing dot as well: the browser looks them up as they are. `unresolved`
        // names no server answers, as for a site that does not exist.
        const hostRules = [...unresolved.map((host) => `MAP ${host} ~NOTFOUND`),
            `MAP *.test 127.0.0.1:${sitesPort}`, `MAP *.test. 127.0.0.1:${sitesPort}`].join(", ");
        const folders = [extensionFolder, ...moreExtensions.map((more) => more.folder)].join(",");
        const flags = chromiumFlags({ hostRules, extension: installed ? null : folders, lang, secureHosts: hosts });
        // Chromium on Linux takes its interface language from the environment.
        const env = { ...process.env, ...(lang ? { LANGUAGE: lang } : {}) };
        if (!headless) {
            this.display = await virtualDisplay();
            env.DISPLAY = this.display.name;
        }
        if (restore)
            await restoreLastSession(this.profile);
        this.process = spawnTracked(installed ? "/usr/bin/chromium" : chromiumExecutable(),
            [...(headless ? ["--headless"] : []), "--remote-debugging-port=0", `--user-data-dir=${this.profile}`,
                ...flags, ...args, ...(restore ? ["--restore-last-session"] : ["about:blank"])],
            // A group of its own, so that its helper processes end with it (see close()).
            { env, stdio: ["ignore", "ignore", "pipe"], detached: true });
        // What it logs, for the load errors it would show a person as a dialog.
        this.log = "";
        this.process.stderr.on("data", (chunk) => {
            this.log += chunk.toString();
        });
        this.cdp = await new RpcSocket().open(
            await announcedAddress(this.process, /DevTools listening on (ws:\/\/\S+)/, "Chromium", "DevTools"));
        this.cdp.onEvent((event) => this.followTargets(event));
        await this.cdp.call("Target.setDiscoverTargets", { discover: true });

        // The tab the browser opened with, not one the extension may have opened beside it.
        const mainTab = (targetInfos) => (targetInfos.find((target) => target.type === "page"
            && target.url === "about:blank") ?? targetInfos.find((target) => target.type === "page"
            && !target.url.startsWith("chrome-extension:")) ?? targetInfos.find((target) => target.type === "page"))
            .targetId;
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
        // Tab name → { sessionId, targetId, url }, and the page targets nobody is attached to, newest
        // last, with the addresses they opened on.
        this.tabs = new Map();
        this.loose = [];
        this.listeners = new Set();
    }

    // Keeps every tab name on its tab: a target that ends is replaced by the page target that
    // appeared on its address just before or just after.
    followTargets({ method, params }) {
        const info = params?.targetInfo;
        if (method === "Target.targetCreated" && info.type === "page" && !info.attached) {
            this.loose.push({ targetId: info.targetId, url: info.url, at: Date.now() });
            this.listeners.forEach((listener) => listener());
        } else if (method === "Target.targetInfoChanged") {
            const tab = [...this.tabs.values()].find((entry) => entry.targetId === info.targetId);
            if (tab)
                tab.url = info.url;
        } else if (method === "Target.detachedFromTarget") {
            this.cdp.dropSession(params.sessionId);
        } else if (method === "Target.targetDestroyed") {
            this.loose = this.loose.filter((entry) => entry.targetId !== params.targetId);
            for (const [name, tab] of this.tabs) {
                if (tab.targetId === params.targetId)
                    tab.following = this.replace(name, tab);
            }
        }
    }

    async replace(name, tab) {
        const found = () => this.loose.find((entry) => entry.url === tab.url && entry.at >= Date.now() - REPLACEMENT_MS);
        let next = found();
        if (!next) {
            next = await new Promise((resolve) => {
                const timer = setTimeout(() => {
                    this.listeners.delete(check);
                    resolve(null);
                }, REPLACEMENT_MS);
                const check = () => {
                    const entry = found();
                    if (entry) {
                        clearTimeout(timer);
                        this.listeners.delete(check);
                        resolve(entry);
                    }
                };
                this.listeners.add(check);
            });
        }
        if (!next) {
            // Closed for good.
            this.tabs.delete(name);
            return;
        }
        this.loose = this.loose.filter((entry) => entry !== next);
        try {
            const { sessionId } = await this.cdp.call("Target.attachToTarget", { targetId: next.targetId, flatten: true });
            this.tabs.set(name, { sessionId, targetId: next.targetId, url: next.url });
            await this.cdp.call("Page.enable", {}, { sessionId });
        } catch {
            // Replaced again, or closed: the next target ends this one's following.
            if (this.tabs.get(name)?.targetId !== next.targetId)
                this.tabs.delete(name);
        }
        this.listeners.forEach((listener) => listener());
    }

    // The current session of the tab `name`.
    async session(name) {
        await this.tabs.get(name)?.following;
        const tab = this.tabs.get(name);
        if (!tab)
            throw new Error("the tab has been closed");
        return tab.sessionId;
    }

    get name() {
        return "chromium";
    }

    get expectedId() {
        return identity.chromium.id;
    }

    async attach(targetId) {
        this.loose = this.loose.filter((entry) => entry.targetId !== targetId);
        const { sessionId } = await this.cdp.call("Target.attachToTarget", { targetId, flatten: true });
        const { targetInfo } = await this.cdp.call("Target.getTargetInfo", { targetId });
        this.tabs.set(sessionId, { sessionId, targetId, url: targetInfo.url });
        await this.cdp.call("Page.enable", {}, { sessionId });
        return sessionId;
    }

    async evaluate(tab, expression) {
        const { result, exceptionDetails } = await this.cdp.call("Runtime.evaluate",
            { expression, returnByValue: true, awaitPromise: true }, { sessionId: await this.session(tab) });
        if (exceptionDetails)
            throw new Error(`script: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        return result.value;
    }

    // Resolves when the tab's main frame has loaded a new document or the tab has been replaced
    // (or after the timeout, when a navigation ends without one: a refused or aborted load).
    loaded(tab) {
        const sessionId = this.tabs.get(tab)?.sessionId;
        return new Promise((resolve) => {
            const done = () => {
                clearTimeout(timer);
                stop();
                this.listeners.delete(replaced);
                resolve();
            };
            const timer = setTimeout(done, LOAD_TIMEOUT_MS);
            const stop = this.cdp.onEvent((event) => {
                if (event.sessionId === sessionId && event.method === "Page.loadEventFired")
                    done();
            });
            const replaced = () => {
                if (this.tabs.get(tab)?.sessionId !== sessionId)
                    done();
            };
            this.listeners.add(replaced);
        });
    }

    // Chromium lets no debugger into the pages of an extension that a policy installed, so there
    // a new tab is watched from outside: where `url` leads, "blocked" (the extension's blocked
    // page) or the title of the test site's page ("site <host>/").
    async landsOn(url) {
        const opened = Date.now();
        let { targetId } = await this.cdp.call("Target.createTarget", { url });
        try {
            const target = await waitFor(async () => {
                const { targetInfos } = await this.cdp.call("Target.getTargets");
                // A tab the extension discarded on its way to the blocked page is a new target.
                const next = this.loose.find((entry) => entry.url === url && entry.at >= opened);
                if (!targetInfos.some((item) => item.targetId === targetId) && next)
                    targetId = next.targetId;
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
        const sessionId = await this.session(tab);
        const loaded = this.loaded(tab);
        const { loaderId } = await this.cdp.call("Page.navigate", { url }, { sessionId });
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
        await this.session(tab);
        const { targetInfo } = await this.cdp.call("Target.getTargetInfo", { targetId: this.tabs.get(tab).targetId });
        return targetInfo.url;
    }

    // The addresses of every frame below the tab's page. Frames of other sites run in processes of
    // their own: they are targets of their own, below the page's or another frame's.
    async frameUrls(tab = this.tab) {
        const { frameTree } = await this.cdp.call("Page.getFrameTree", {}, { sessionId: await this.session(tab) });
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
        const below = new Set([this.tabs.get(tab).targetId]);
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
        const sessionId = await this.session(tab);
        const loaded = this.loaded(tab);
        await this.cdp.call("Page.reload", {}, { sessionId });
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
        await this.session(tab);
        const { targetId } = this.tabs.get(tab);
        this.tabs.delete(tab);
        await this.cdp.call("Target.closeTarget", { targetId });
    }

    // A press of the mouse at the middle of the element `selector` of the tab, as a person's.
    async press(tab, selector) {
        const { x, y } = await this.evaluate(tab, `(() => {
            const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
            return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
        })()`);
        const sessionId = await this.session(tab);
        for (const type of ["mousePressed", "mouseReleased"])
            await this.cdp.call("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 }, { sessionId });
    }

    // How the person answers a page that asks before it is left: `stay` keeps it.
    answerLeavePrompts(stay) {
        this.stopAnswering?.();
        this.stopAnswering = this.cdp.onEvent((event) => {
            if (event.method === "Page.javascriptDialogOpening" && event.params.type === "beforeunload") {
                this.cdp.call("Page.handleJavaScriptDialog", { accept: !stay }, { sessionId: event.sessionId })
                    .catch(() => {});
            }
        });
    }

    // Kills the browser, as a crash or the end of a session does; the profile stays.
    async kill() {
        this.cdp?.close();
        await endProcess(this.process, "SIGKILL");
        try {
            process.kill(-this.process.pid, "SIGKILL");
        } catch {
            // the group has ended
        }
        await endProcess(this.display?.process);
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
        await endProcess(this.display?.process);
        if (this.profile && !this.keepProfile)
            await rm(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
}

// Chromium restores the last session on its start when its profile says so; a killed browser has
// had no time to say anything.
async function restoreLastSession(profile) {
    const file = join(profile, "Default", "Preferences");
    const preferences = JSON.parse(await readFile(file, "utf8").catch(() => "{}"));
    preferences.session = { ...preferences.session, restore_on_startup: 1 };
    await mkdir(dirname(file), { recursive: true });
    await writeFile(file, JSON.stringify(preferences));
}

// Xvfb on the first free display, which it names on a descriptor of ours when it is ready.
async function virtualDisplay() {
    const child = spawnTracked("Xvfb", ["-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x800x24"],
        { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    let said = "";
    child.stdio[3].on("data", (chunk) => {
        said += chunk.toString();
    });
    await waitFor(() => /\d+\n/.test(said) || child.exitCode !== null, 10000, "the virtual display");
    if (!/\d+\n/.test(said))
        throw new Error("Xvfb did not start");
    return { name: `:${said.trim()}`, process: child };
}
