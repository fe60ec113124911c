// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The page a blocked navigation lands on: it names the list entry that blocks the address and
// unlocks nothing. Its address carries the blocked address after "#". When the block ends (or no
// longer covers the address) it goes on to that address by itself.
import { coveringSite, isBlocked, normalizeAddress } from "./hsrules.js";

// Within this time of going on, a return to this page for the same address means the browser's
// rules still send it here: it stays, rather than going round.
const RETURN_MS = 5000;
const WENT_ON_KEY = "hushwell-went-on";

const api = globalThis.browser ?? globalThis.chrome;
const message = (name, ...values) => api.i18n.getMessage(name, values);
const address = location.hash.slice(1);
// Only a web address is ever opened from here, whatever follows the "#".
const destination = normalizeAddress(address) === null ? null : address;

function hostOf(text) {
    try {
        return new URL(text).hostname;
    } catch {
        return "";
    }
}

// While a block runs, an address it allows is opened in the form the browser's rules read (an
// allowed site written "allowed.example." or "/%61rea/" would otherwise be sent back here); after
// the block, as it was asked for.
function goOnIfFree(state) {
    if (destination === null || !state || isBlocked(state, destination))
        return;
    const address = state.block ? normalizeAddress(destination) : destination;
    if (state.block) {
        const last = JSON.parse(sessionStorage.getItem(WENT_ON_KEY) ?? "null");
        if (last?.address === address && Date.now() - last.at < RETURN_MS)
            return;
        sessionStorage.setItem(WENT_ON_KEY, JSON.stringify({ address, at: Date.now() }));
    }
    location.replace(address);
}

async function show() {
    const { state } = await api.storage.local.get("state").catch(() => ({}));
    // The list entry says it the way the user wrote it (a non-Latin name, a path).
    const site = state ? coveringSite(state, address) : null;
    const name = site && !state.isWhite ? site.text : hostOf(normalizeAddress(address) ?? address) || address;

    document.title = message("blockedTitle");
    document.documentElement.lang = api.i18n.getUILanguage();
    document.getElementById("heading").textContent = message("blockedHeading");
    document.getElementById("text").textContent = message("blockedText", name);
    document.getElementById("hint").textContent = message("blockedHint");
    const back = document.getElementById("back");
    back.textContent = message("blockedBack");
    // A tab that opened on the blocked site has nothing to go back to.
    back.hidden = history.length <= 1;
    back.addEventListener("click", () => history.back());
    document.documentElement.dataset.ready = "true";
    goOnIfFree(state);
}

api.storage.onChanged.addListener((changes, area) => {
    if (area === "local" && changes.state)
        goOnIfFree(changes.state.newValue);
});
show();
