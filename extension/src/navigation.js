// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The navigation check: the layer behind the declarative rules. It sees every document the
// browser commits in a page or a frame — back/forward-cache restores, pages a site's service
// worker answers, wrapper pages (Reader View, view-source:) and addresses the rules do not read
// the same way included — and sends one that the whole list blocks to the blocked page.
import { blockedPageFor, isBlocked, normalizeAddress } from "./hsrules.js";

// A page that takes no script may never answer the attempt either.
const SCRIPT_TIMEOUT_MS = 1000;
const FRAME_RETRY_MS = 50;

// A load that was stopped or replaced by another has nothing to show: Firefox reports the rules'
// own redirect this way, and each load it restarts in another process. Any other failure of a
// listed address does.
function isAborted(error) {
    return /^net::ERR_ABORTED$|\b2152398850\b|NS_BINDING_ABORTED/.test(String(error ?? ""));
}

export class NavigationCheck {
    constructor(api, blockedPage) {
        this.api = api;
        this.blockedPage = blockedPage;
        this.state = { block: false, isWhite: false, sites: [] };
        // Without its permissions (a build that leaves the check out) it does nothing.
        this.enabled = Boolean(api.webNavigation);
    }

    setState(state) {
        this.state = state;
    }

    // `ready` settles once the stored state has been read.
    listen(ready) {
        if (!this.enabled)
            return;
        const inspect = (details) => {
            ready.then(() => this.inspect(details)).catch(() => {});
        };
        this.api.webNavigation.onCommitted.addListener(inspect);
        this.api.webNavigation.onHistoryStateUpdated.addListener(inspect);
        // A page load that failed: Firefox 140 refuses the rules' redirect of a load that a data:
        // page started (it may not open the extension's pages), and leaves an empty tab.
        this.api.webNavigation.onErrorOccurred.addListener((details) => {
            if (details.frameId === 0 && !isAborted(details.error))
                ready.then(() => this.inspectFailed(details)).catch(() => {});
        });
        // Wrapper pages such as about:reader are reported only as the tab's new address.
        const onUpdated = (tabId, changeInfo) => {
            if (changeInfo.url)
                inspect({ tabId, frameId: 0, url: changeInfo.url });
        };
        // Firefox reports every change of a tab (title, status, icon) unless told which it wants;
        // Chromium takes no such filter.
        if (typeof this.api.runtime.getBrowserInfo === "function")
            this.api.tabs.onUpdated.addListener(onUpdated, { properties: ["url"] });
        else
            this.api.tabs.onUpdated.addListener(onUpdated);
    }

    blocks(url) {
        return isBlocked(this.state, url);
    }

    async inspect({ tabId, frameId, url }) {
        if (tabId >= 0 && this.blocks(url))
            await this.redirect(tabId, frameId, url);
    }

    // No document of the listed site is there to replace itself: the tab is sent on.
    async inspectFailed({ tabId, url }) {
        if (tabId >= 0 && this.blocks(url))
            await this.sendTab(tabId, blockedPageFor(this.blockedPage, normalizeAddress(url)));
    }

    // The page (or frame) replaces itself with the blocked page, so that Back does not return to
    // it; where no script may run (a wrapper page, a site the extension may not act on) the tab is
    // sent there instead, unless it is there already (one navigation is often reported twice).
    async redirect(tabId, frameId, url) {
        const target = blockedPageFor(this.blockedPage, normalizeAddress(url));
        // A wrapper page takes no script (Chromium never answers the attempt).
        if (/^https?:/i.test(url) && (frameId === 0 ? await this.replaceIn(tabId, frameId, target)
                                                    : await this.replaceFrame(tabId, frameId, target)))
            return;
        await this.sendTab(tabId, target);
    }

    // Sending the tab away would take the allowed page around the frame with it, so the frame is
    // tried again while it still shows a listed address. Firefox 140 reports an out-of-process
    // frame's load twice: first for a stand-in document, whose replacement the real document then
    // overrides, and again for the real one, which may not take a script until it is in place.
    async replaceFrame(tabId, frameId, target) {
        const deadline = Date.now() + SCRIPT_TIMEOUT_MS;
        for (;;) {
            if (await this.replaceIn(tabId, frameId, target))
                return true;
            const frame = await this.api.webNavigation.getFrame({ tabId, frameId }).catch(() => null);
            // Gone, or on its way elsewhere (the blocked page included).
            if (!frame || !this.blocks(frame.url))
                return true;
            if (Date.now() >= deadline)
                return false;
            await new Promise((resolve) => setTimeout(resolve, FRAME_RETRY_MS));
        }
    }

    async sendTab(tabId, target) {
        const tab = await this.api.tabs.get(tabId).catch(() => null);
        if (tab && !this.isBlockedPage(tab.pendingUrl ?? tab.url))
            await this.api.tabs.update(tabId, { url: target }).catch(() => {});
    }

    async replaceIn(tabId, frameId, target) {
        const injected = this.api.scripting.executeScript({
            target: { tabId, frameIds: [frameId] },
            injectImmediately: true,
            func: (address) => {
                location.replace(address);
                return true;
            },
            args: [target],
        }).then(([result]) => result?.result === true, () => false);
        const late = new Promise((resolve) => setTimeout(() => resolve(false), SCRIPT_TIMEOUT_MS));
        return Promise.race([injected, late]);
    }

    // Chromium shows the blocked page under the extension's own id, not the address it opened.
    isBlockedPage(url) {
        try {
            const page = new URL(url);
            return page.protocol === new URL(this.blockedPage).protocol && page.pathname === "/blocked.html"
                && [new URL(this.blockedPage).host, this.api.runtime.id].includes(page.host);
        } catch {
            return false;
        }
    }

    // Tabs and frames already open on what the new state blocks.
    async redirectOpenTabs() {
        if (!this.enabled || !this.state.block)
            return;
        const tabs = await this.api.tabs.query({});
        await Promise.all(tabs.map(async (tab) => {
            if (this.blocks(tab.url))
                return this.inspect({ tabId: tab.id, frameId: 0, url: tab.url });
            const frames = (await this.api.webNavigation.getAllFrames({ tabId: tab.id }).catch(() => null)) ?? [];
            return Promise.all(frames.filter((frame) => frame.frameId !== 0 && this.blocks(frame.url))
                .map((frame) => this.inspect({ tabId: tab.id, frameId: frame.frameId, url: frame.url })));
        }));
    }
}
