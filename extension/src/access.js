// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What the extension may do in this browser profile. Without access to web sites its rules block
// nothing: Firefox grants none to a copy installed for the whole system into a profile that existed
// before, and a person may take it back in either browser. Private windows are a separate grant.
// The background waits for site access before it tells Hushwell it is there, and opens
// access.html, where one press grants it.
const api = globalThis.browser ?? globalThis.chrome;

export const SITE_ORIGINS = ["http://*/*", "https://*/*"];
const ACCESS_PAGE = "access.html";
// Set once the page has told about private windows, which is worth saying once, not at every start.
const PRIVATE_NOTICE_KEY = "privateNoticeShown";

export const hasSiteAccess = () => api.permissions.contains({ origins: SITE_ORIGINS }).catch(() => false);
export const hasPrivateAccess = () => api.extension.isAllowedIncognitoAccess().catch(() => false);
// Must run in a handler of the person's press.
export const requestSiteAccess = () => api.permissions.request({ origins: SITE_ORIGINS }).catch(() => false);
export const isFirefox = () => api.runtime.getURL("").startsWith("moz-extension:");

// Follows the site access: `onAllowed` runs when it is granted (also at the first check), `onLost`
// when it is taken away. The returned object's `allowed` is the last answer.
export function watchSiteAccess({ onAllowed, onLost }) {
    const watch = { allowed: false };
    const check = async () => {
        const allowed = await hasSiteAccess();
        if (allowed === watch.allowed)
            return;
        watch.allowed = allowed;
        (allowed ? onAllowed : onLost)();
    };
    api.permissions.onAdded.addListener(check);
    api.permissions.onRemoved.addListener(check);
    check();
    return watch;
}

async function pageIsOpen(url) {
    if (!api.runtime.getContexts)
        return false;
    const contexts = await api.runtime.getContexts({ contextTypes: ["TAB"], documentUrls: [url] }).catch(() => []);
    return contexts.length > 0;
}

// Opens the page while site access is missing, and once when only private windows are: a copy
// that an administrator's policy installed has its private windows settled by that policy.
export async function offerAccessPage() {
    const [site, privateWindows, self, stored] = await Promise.all([hasSiteAccess(), hasPrivateAccess(),
        api.management.getSelf().catch(() => ({})), api.storage.local.get(PRIVATE_NOTICE_KEY).catch(() => ({}))]);
    const tellPrivate = !privateWindows && self.installType !== "admin" && !stored[PRIVATE_NOTICE_KEY];
    if (site && !tellPrivate)
        return;
    const url = api.runtime.getURL(ACCESS_PAGE);
    if (await pageIsOpen(url))
        return;
    if (site)
        await api.storage.local.set({ [PRIVATE_NOTICE_KEY]: true }).catch(() => {});
    await api.tabs.create({ url }).catch(() => {});
}
