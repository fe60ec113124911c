// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The page a blocked navigation lands on: it names the list entry that blocks the address, says
// until when the block runs and how often the site was tried today, and unlocks nothing. Its
// address carries the blocked address after "#". When the block ends (or no longer covers the
// address) it goes on to that address by itself.
import { blockEndMessage, localDay, textLocale, triesMessage } from "./hsblockedtexts.js";
import { PAGE_ASKS, PAGE_TOLD } from "./historylink.js";
import { coveringSite, isBlocked, normalizeAddress } from "./hsrules.js";
import { attemptHost } from "./hswire.js";

// Within this time of going on, a return to this page for the same address means the browser's
// rules still send it here: it stays, rather than going round.
const RETURN_MS = 5000;
const WENT_ON_KEY = "hushwell-went-on";
// "Today" and "tomorrow" move on at midnight while the page stays open.
const RENDER_EVERY_MS = 60000;

const api = globalThis.browser ?? globalThis.chrome;
const message = (name, ...values) => api.i18n.getMessage(name, values);
const address = location.hash.slice(1);
// Only a web address is ever opened from here, whatever follows the "#".
const destination = normalizeAddress(address) === null ? null : address;
// The texts are in the catalogue's language, which need not be the browser's.
const language = message("blockedLanguage") || "en";
const locale = textLocale(api.i18n.getUILanguage(), language);
const privateWindow = api.extension.inIncognitoContext === true;
const isFirefox = api.runtime.getURL("").startsWith("moz-extension:");

let blockEnd = null;
// Today's count as the background last told it, with the day it was told on.
let tries = null;

function hostOf(text) {
    try {
        return new URL(text).hostname;
    } catch {
        return "";
    }
}

function wentOnLately(to) {
    const last = JSON.parse(sessionStorage.getItem(WENT_ON_KEY) ?? "null");
    return last?.address === to && Date.now() - last.at < RETURN_MS;
}

// While a block runs, an address it allows is opened in the form the browser's rules read (an
// allowed site written "allowed.example." or "/%61rea/" would otherwise be sent back here); after
// the block, as it was asked for.
function goOnIfFree(state) {
    if (destination === null || !state || isBlocked(state, destination))
        return;
    const address = state.block ? normalizeAddress(destination) : destination;
    if (state.block) {
        if (wentOnLately(address))
            return;
        sessionStorage.setItem(WENT_ON_KEY, JSON.stringify({ address, at: Date.now() }));
    }
    location.replace(address);
}

function showLine(id, text) {
    const line = document.getElementById(id);
    line.textContent = text ?? "";
    line.hidden = !text;
}

function renderDetails() {
    const now = Date.now();
    const until = blockEndMessage(blockEnd, now, locale);
    showLine("until", until && message(until.key, ...until.values));
    // Nothing is counted in a private window, and the page says so rather than show a count.
    const count = tries?.day === localDay(now) ? triesMessage(tries.count, language, locale) : null;
    showLine("tries", privateWindow ? message(isFirefox ? "blockedPrivateFirefox" : "blockedPrivateChromium")
                                    : count && message(count.key, ...count.values));
}

function setTries(count) {
    if (Number.isSafeInteger(count) && count > 0) {
        tries = { count, day: localDay(Date.now()) };
        renderDetails();
    }
}

// The background reports the attempt (this page newly shown, not reloaded or come back to, and
// not the rules sending it back here) and answers with today's count.
async function askTries(state) {
    if (privateWindow || destination === null || !state || !isBlocked(state, destination))
        return;
    const type = performance.getEntriesByType("navigation")[0]?.type ?? "navigate";
    const report = type === "navigate" && !wentOnLately(normalizeAddress(destination));
    const answer = await api.runtime.sendMessage({ type: PAGE_ASKS, address: destination, report }).catch(() => null);
    setTries(answer?.count);
}

async function show() {
    const stored = await api.storage.local.get(["state", "blockEnd"]).catch(() => ({}));
    const state = stored.state;
    blockEnd = stored.blockEnd ?? null;
    // The list entry says it the way the user wrote it (a non-Latin name, a path).
    const site = state ? coveringSite(state, address) : null;
    const name = site && !state.isWhite ? site.text : hostOf(normalizeAddress(address) ?? address) || address;

    document.title = message("blockedTitle");
    document.documentElement.lang = language;
    document.getElementById("heading").textContent = message("blockedHeading");
    document.getElementById("text").textContent = message("blockedText", name);
    renderDetails();
    document.getElementById("hint").textContent = message("blockedHint");
    const back = document.getElementById("back");
    back.textContent = message("blockedBack");
    // A tab that opened on the blocked site has nothing to go back to.
    back.hidden = history.length <= 1;
    back.addEventListener("click", () => history.back());
    document.documentElement.dataset.ready = "true";
    goOnIfFree(state);
    askTries(state);
}

api.storage.onChanged.addListener((changes, area) => {
    if (area !== "local")
        return;
    if (changes.blockEnd) {
        blockEnd = changes.blockEnd.newValue ?? null;
        renderDetails();
    }
    if (changes.state)
        goOnIfFree(changes.state.newValue);
});
api.runtime.onMessage.addListener((told) => {
    if (told?.type === PAGE_TOLD && destination !== null && told.host === attemptHost(destination))
        setTries(told.count);
});
setInterval(renderDetails, RENDER_EVERY_MS);
show();
