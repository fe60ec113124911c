// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The navigation check: the layer behind the declarative rules. It sees every document the
// browser commits in a page or a frame — back/forward-cache restores, pages a site's service
// worker answers, wrapper pages (Reader View, view-source:) and addresses the rules do not read
// the same way included — and sends a page that the whole list blocks to the blocked page, and
// empties such a frame. The page is sent through the browser's tabs, never by a navigation of its
// own, which it could refuse ("Stay" on leaving), cancel (the Navigation API) or watch (where to).
import { blockedPageFor, isBlocked, normalizeAddress } from "./hsrules.js";

// A page that takes no script may never answer the attempt either.
const SCRIPT_TIMEOUT_MS = 1000;
const FRAME_RETRY_MS = 50;
// Where a blocked frame goes: the page around it learns nothing from it, as from a frame that failed.
const EMPTY_FRAME = "about:blank";
// How long a tab the check sent on of its own accord is known as such to the blocked page it loads.
const OWN_SEND_MS = 10000;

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
        this.firefox = typeof api.runtime.getBrowserInfo === "function";
        // Tabs being sent to the blocked page.
        this.sending = new Set();
        // Tabs sent there of the check's own accord, not on a person's way to a listed page (open
        // on one as the block began, restored by the browser), with when: no attempt is reported.
        this.sentOnItsOwn = new Map();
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
        // A window that a listed page opens and writes itself (about:blank) is that site's page.
        this.api.webNavigation.onCreatedNavigationTarget.addListener((details) => {
            ready.then(() => this.inspectOpened(details)).catch(() => {});
        });
        // Wrapper pages such as about:reader are reported only as the tab's new address.
        const onUpdated = (tabId, changeInfo) => {
            if (changeInfo.url)
                inspect({ tabId, frameId: 0, url: changeInfo.url });
        };
        // Firefox reports every change of a tab (title, status, icon) unless told which it wants;
        // Chromium takes no such filter.
        if (this.firefox)
            this.api.tabs.onUpdated.addListener(onUpdated, { properties: ["url"] });
        else
            this.api.tabs.onUpdated.addListener(onUpdated);
    }

    blocks(url) {
        return isBlocked(this.state, url);
    }

    // `shown`: whether the tab shows `url` itself (not so for a window that a listed site wrote).
    // `own`: whether the check found it there of its own accord rather than as it navigated.
    async inspect({ tabId, frameId, url }, shown = true, own = false) {
        if (tabId < 0 || !this.blocks(url))
            return;
        const target = blockedPageFor(this.blockedPage, normalizeAddress(url));
        if (frameId === 0)
            await this.sendTab(tabId, target, shown, own);
        else if (!(await this.emptyFrame(tabId, frameId)))
            await this.sendTab(tabId, target, false, own);
    }

    // No document of the listed site is there: the tab is sent on. A blocked page that did not
    // load is one from an earlier session (Chromium's blocked page has an address of its own in
    // each), which is loaded again from here.
    async inspectFailed({ tabId, url }) {
        if (tabId < 0)
            return;
        if (this.blocks(url))
            await this.sendTab(tabId, blockedPageFor(this.blockedPage, normalizeAddress(url)), false);
        else if (this.isBlockedPage(url) && !url.startsWith(this.blockedPage))
            await this.renew(tabId, url);
    }

    async inspectOpened({ sourceTabId, sourceFrameId, tabId, url }) {
        if (!this.state.block || normalizeAddress(url) !== null)
            return;
        const source = await this.api.webNavigation.getFrame({ tabId: sourceTabId, frameId: sourceFrameId })
            .catch(() => null);
        if (source && this.blocks(source.url))
            await this.sendTab(tabId, blockedPageFor(this.blockedPage, normalizeAddress(source.url)), false, true);
    }

    // Firefox 140 reports an out-of-process frame's load twice: first for a stand-in document,
    // whose replacement the real document then overrides, and again for the real one, which may
    // not take a script until it is in place. So the frame is emptied again while it still shows
    // a listed address; a frame that stays (it cancels its navigations, it takes no script) takes
    // the page around it along to the blocked page.
    async emptyFrame(tabId, frameId) {
        const deadline = Date.now() + SCRIPT_TIMEOUT_MS;
        for (;;) {
            await this.replaceIn(tabId, frameId, EMPTY_FRAME);
            await new Promise((resolve) => setTimeout(resolve, FRAME_RETRY_MS));
            const frame = await this.api.webNavigation.getFrame({ tabId, frameId }).catch(() => null);
            // Gone, or on its way elsewhere.
            if (!frame || !this.blocks(frame.url))
                return true;
            if (Date.now() >= deadline)
                return false;
        }
    }

    // The tab goes to `target` unless it is on its way there already (one navigation is often
    // reported twice, and a tab may still name the address it had before) or, where it was seen on
    // a listed page (`listed`), has left that since. Chromium discards it first, which no page can
    // refuse, and loads it afresh (a discarded tab has a new id); Firefox discards no page that asks
    // before it goes, so there the page's own listeners are removed first, which only a script in
    // the page's world can do, and the blocked page takes the listed page's place in its history.
    // `own` as for inspect().
    async sendTab(tabId, target, listed, own = false) {
        if (this.sending.has(tabId))
            return;
        this.sending.add(tabId);
        try {
            await this.leave(tabId, target, listed, own);
        } finally {
            this.sending.delete(tabId);
        }
    }

    async leave(tabId, target, listed, own) {
        const [tab, frame] = await Promise.all([this.api.tabs.get(tabId).catch(() => null),
            this.api.webNavigation.getFrame({ tabId, frameId: 0 }).catch(() => null)]);
        const shown = frame?.url ?? tab?.url;
        if (!tab || [tab.pendingUrl, shown].some((url) => this.isBlockedPage(url)) || (listed && !this.blocks(shown)))
            return;
        if (this.firefox) {
            await this.api.scripting.executeScript({ target: { tabId }, world: "MAIN", injectImmediately: true,
                func: () => {
                    document.open();
                    document.close();
                } }).catch(() => {});
            this.markOwn(tabId, own);
            await this.api.tabs.update(tabId, { url: target, loadReplace: true }).catch(() => {});
            return;
        }
        const discarded = tab.discarded ? null : await this.api.tabs.discard(tabId).catch(() => null);
        this.markOwn(discarded?.id ?? tabId, own);
        await this.api.tabs.update(discarded?.id ?? tabId, { url: target }).catch(() => {});
    }

    markOwn(tabId, own) {
        const now = Date.now();
        for (const [id, at] of this.sentOnItsOwn) {
            if (now - at >= OWN_SEND_MS)
                this.sentOnItsOwn.delete(id);
        }
        if (own)
            this.sentOnItsOwn.set(tabId, now);
        else
            this.sentOnItsOwn.delete(tabId);
    }

    // Whether the tab was sent to the blocked page of the check's own accord just now. Asked once
    // by the page it loaded there.
    sentItself(tabId) {
        const at = this.sentOnItsOwn.get(tabId);
        this.sentOnItsOwn.delete(tabId);
        return at !== undefined && Date.now() - at < OWN_SEND_MS;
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

    // Chromium shows the blocked page under the extension's own id, not the address it opened,
    // and gives it another address in every session.
    isBlockedPage(url) {
        try {
            const page = new URL(url);
            const own = new URL(this.blockedPage);
            return page.protocol === own.protocol && page.pathname === own.pathname
                && [own.host, this.api.runtime.id].includes(page.host);
        } catch {
            return false;
        }
    }

    // Loads this session's blocked page for the address a blocked page of any session names.
    async renew(tabId, url) {
        this.markOwn(tabId, true);
        await this.api.tabs.update(tabId, { url: `${this.blockedPage}${url.slice(url.indexOf("#"))}` })
            .catch(() => {});
    }

    // Tabs and frames already open on what the new state blocks, windows the listed sites wrote
    // themselves included.
    async redirectOpenTabs() {
        if (!this.enabled || !this.state.block)
            return;
        const tabs = await this.api.tabs.query({});
        await Promise.all(tabs.map(async (tab) => {
            const written = tab.url === "about:blank";
            const url = written ? await this.writerOf(tab.id) : tab.url;
            if (this.blocks(url))
                return this.inspect({ tabId: tab.id, frameId: 0, url }, !written, true);
            const frames = (await this.api.webNavigation.getAllFrames({ tabId: tab.id }).catch(() => null)) ?? [];
            // A frame the rules stopped shows an error page under the address it was refused.
            return Promise.all(frames.filter((frame) => frame.frameId !== 0 && !frame.errorOccurred
                && this.blocks(frame.url)).map((frame) => this.inspect({ tabId: tab.id, frameId: frame.frameId,
                url: frame.url }, true, true)));
        }));
    }

    // The site whose script wrote an about:blank page, as its origin's address.
    async writerOf(tabId) {
        const [result] = await this.api.scripting.executeScript({ target: { tabId }, injectImmediately: true,
            func: () => origin }).catch(() => []);
        return typeof result?.result === "string" ? `${result.result}/` : "about:blank";
    }

    // Tabs a restarted browser brought back on a blocked page of its last session, whose address
    // is no more (Chromium names them all by the extension's id): each loads this session's. The
    // tabs the browser has yet to load are renewed as they fail (inspectFailed).
    async renewRestoredTabs() {
        if (!this.enabled)
            return;
        const tabs = await this.api.tabs.query({});
        await Promise.all(tabs.filter((tab) => !tab.discarded && this.isBlockedPage(tab.url)
            && !tab.url.startsWith(this.blockedPage)).map((tab) => this.renew(tab.id, tab.url)));
    }
}
