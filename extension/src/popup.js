// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Shows what the background holds: the link to Hushwell, the block, the number of sites, the
// problems with the last state received, and the gaps the user can close (private windows,
// access to sites, the browser's blocking rules switched off).
import { hasPrivateAccess, hasSiteAccess, isFirefox, requestSiteAccess } from "./access.js";

const api = globalThis.browser ?? globalThis.chrome;
const message = (name, ...values) => api.i18n.getMessage(name, values.map(String));
const element = (id) => document.getElementById(id);
// Until it may act on web sites, the extension does not connect: the popup says why.
let siteAccess = true;
let shownStatus = {};

function render(received = shownStatus) {
    const status = received ?? {};
    shownStatus = status;
    document.documentElement.lang = api.i18n.getUILanguage();
    element("name").textContent = message("extensionName");
    const connection = element("connection");
    connection.dataset.on = String(Boolean(status.connected));
    connection.textContent = message(status.connected ? "popupConnected"
                                                      : siteAccess ? "popupDisconnected" : "popupWaitingForAccess");
    const block = element("block");
    block.dataset.on = String(Boolean(status.block));
    block.textContent = message(status.block ? "popupBlockOn" : "popupBlockOff");
    const sites = element("sites");
    sites.hidden = !status.block;
    sites.textContent = message(status.isWhite ? "popupSitesAllowed" : "popupSitesBlocked", status.siteCount ?? 0);
    // The first layer's absence is known from the start, block or not.
    const rules = element("rules");
    rules.hidden = status.rulesLayer !== false;
    rules.textContent = message(isFirefox() ? "popupNoRulesFirefox" : "popupNoRules");
    element("side-panels").textContent = message("popupSidePanels");
    element("problems").replaceChildren(...(status.problems ?? []).map((problem) => {
        const item = document.createElement("li");
        item.dataset.code = problem.code;
        item.textContent = message(`problem_${problem.code}`, problem.count ?? 0);
        return item;
    }));
}

async function renderGaps() {
    const privateAllowed = await hasPrivateAccess();
    const warning = element("private");
    warning.hidden = privateAllowed;
    warning.textContent = message(isFirefox() ? "popupPrivateFirefox" : "popupPrivateChromium");

    const access = await hasSiteAccess();
    element("access").hidden = access;
    if (access !== siteAccess) {
        siteAccess = access;
        render();
    }
    element("access-text").textContent = message("popupHostAccess");
    element("access-button").textContent = message("popupAllowAccess");
}

element("access-button").addEventListener("click", async () => {
    await requestSiteAccess();
    renderGaps();
});
api.storage.onChanged.addListener((changes, area) => {
    if (area === "local" && changes.status)
        render(changes.status.newValue);
});
api.permissions.onAdded.addListener(renderGaps);
api.permissions.onRemoved.addListener(renderGaps);
api.storage.local.get("status").then(({ status }) => render(status));
renderGaps();
