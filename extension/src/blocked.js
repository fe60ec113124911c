// The page a blocked navigation lands on: it names the site and unlocks nothing. Its address
// carries the blocked address after "#".
import { coveringSite } from "./hsrules.js";

const api = globalThis.browser ?? globalThis.chrome;
const message = (name, ...values) => api.i18n.getMessage(name, values);

function hostOf(address) {
    try {
        return new URL(address).hostname;
    } catch {
        return "";
    }
}

async function show() {
    const address = location.hash.slice(1);
    // The list entry says it the way the user wrote it (a non-Latin name, a path).
    const { state } = await api.storage.local.get("state").catch(() => ({}));
    const site = state ? coveringSite(state, address) : null;
    const name = site ? site.text : hostOf(address) || address;

    document.title = message("blockedTitle");
    document.documentElement.lang = api.i18n.getUILanguage();
    document.getElementById("heading").textContent = message("blockedHeading");
    document.getElementById("text").textContent = message("blockedText", name);
    document.getElementById("hint").textContent = message("blockedHint");
    document.documentElement.dataset.ready = "true";
}

show();
