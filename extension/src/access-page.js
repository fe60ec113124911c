// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The page the background opens while the extension may not act on web sites (or, once, may not
// run in private windows): one button grants site access; private windows are allowed in the
// browser's own settings, which the page names.
import { hasPrivateAccess, hasSiteAccess, isFirefox, requestSiteAccess } from "./access.js";

const api = globalThis.browser ?? globalThis.chrome;
const message = (name) => api.i18n.getMessage(name);
const element = (id) => document.getElementById(id);

async function render() {
    const [site, privateWindows] = await Promise.all([hasSiteAccess(), hasPrivateAccess()]);
    document.documentElement.lang = api.i18n.getUILanguage();
    // The title names what is missing, as the tab shows it.
    document.title = message(!site ? "accessTitleSites" : !privateWindows ? "accessTitlePrivate" : "accessTitleDone");
    element("heading").textContent = message(site ? "accessHeadingDone" : "accessHeading");
    element("site").hidden = site;
    element("site-text").textContent = message("accessSiteText");
    element("allow").textContent = message("accessAllow");
    element("site-done").hidden = !site;
    element("site-done").textContent = message("accessSiteDone");
    element("private").hidden = privateWindows;
    element("private-text").textContent = message("accessPrivateText");
    element("private-how").textContent = message(isFirefox() ? "accessPrivateHowFirefox" : "accessPrivateHowChromium");
    document.documentElement.dataset.site = String(site);
    document.documentElement.dataset.private = String(privateWindows);
    document.documentElement.dataset.ready = "true";
}

element("allow").addEventListener("click", async () => {
    await requestSiteAccess();
    render();
});
api.permissions.onAdded.addListener(render);
api.permissions.onRemoved.addListener(render);
render();
