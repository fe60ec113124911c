// Shows what the background holds: the link to Hushwell, the block, the number of sites, the
// problems with the last state received, and the gaps the user can close (private windows,
// access to sites, the browser's blocking rules switched off).
const api = globalThis.browser ?? globalThis.chrome;
const message = (name, ...values) => api.i18n.getMessage(name, values.map(String));
const element = (id) => document.getElementById(id);
const SITE_ORIGINS = ["http://*/*", "https://*/*"];
// Firefox alone has getBrowserInfo; the way to private windows differs.
const isFirefox = typeof api.runtime.getBrowserInfo === "function";

function render(status = {}) {
    document.documentElement.lang = api.i18n.getUILanguage();
    element("name").textContent = message("extensionName");
    const connection = element("connection");
    connection.dataset.on = String(Boolean(status.connected));
    connection.textContent = message(status.connected ? "popupConnected" : "popupDisconnected");
    const block = element("block");
    block.dataset.on = String(Boolean(status.block));
    block.textContent = message(status.block ? "popupBlockOn" : "popupBlockOff");
    const sites = element("sites");
    sites.hidden = !status.block;
    sites.textContent = message(status.isWhite ? "popupSitesAllowed" : "popupSitesBlocked", status.siteCount ?? 0);
    // The first layer's absence is known from the start, block or not.
    const rules = element("rules");
    rules.hidden = status.rulesLayer !== false;
    rules.textContent = message(isFirefox ? "popupNoRulesFirefox" : "popupNoRules");
    element("problems").replaceChildren(...(status.problems ?? []).map((problem) => {
        const item = document.createElement("li");
        item.dataset.code = problem.code;
        item.textContent = message(`problem_${problem.code}`, problem.count ?? 0);
        return item;
    }));
}

async function renderGaps() {
    const privateAllowed = await api.extension.isAllowedIncognitoAccess();
    const warning = element("private");
    warning.hidden = privateAllowed;
    warning.textContent = message(isFirefox ? "popupPrivateFirefox" : "popupPrivateChromium");

    const access = await api.permissions.contains({ origins: SITE_ORIGINS });
    element("access").hidden = access;
    element("access-text").textContent = message("popupHostAccess");
    element("access-button").textContent = message("popupAllowAccess");
}

element("access-button").addEventListener("click", async () => {
    await api.permissions.request({ origins: SITE_ORIGINS }).catch(() => false);
    renderGaps();
});
api.storage.onChanged.addListener((changes, area) => {
    if (area === "local" && changes.status)
        render(changes.status.newValue);
});
api.storage.local.get("status").then(({ status }) => render(status));
renderGaps();
