// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Listens to hushwell-server and carries out every block-state text in two layers: the browser's
// declarativeNetRequest rules, which stop most listed pages before they load, and the navigation
// check (navigation.js), which sees every page and frame the browser commits and sends a listed
// one to the blocked page. The rules are dynamic and the state is stored, so a running block holds
// while the server is away and across browser restarts; the state received on (re)connecting
// replaces them. The blocked pages a person is shown are reported to the server's history
// (historylink.js).

import { offerAccessPage, watchSiteAccess } from "./access.js";
import { HistoryLink } from "./historylink.js";
import { DEFAULT_LIMITS, buildRules, parseBlockState } from "./hsrules.js";
import { NavigationCheck } from "./navigation.js";
// Written by the build: the server counts an extension as ours only when its hello carries it.
import { PROOF } from "./proof.js";
// Written by the build from the server's own definitions.
import { BROWSER_QUERY_KEY, CHROMIUM_BRANDS, EXTENSION_PROOF_PREFIX, PORT } from "./protocol.js";

const SERVER_URL = `ws://localhost:${PORT}/`;
// The same port asked over plain HTTP, to learn whether anything listens there (serverListening).
const PROBE_URL = `http://localhost:${PORT}/`;
const PROBE_TIMEOUT_MS = 1000;
const HELLO = EXTENSION_PROOF_PREFIX + PROOF;
const FIRST_RETRY_MS = 100;
const MAX_RETRY_MS = 1000;
// An idle background is stopped after 30 s. An extension call resets that clock in both
// browsers (open WebSocket traffic does so only in Chromium), and the alarm revives a stopped one.
const KEEP_ALIVE_MS = 20000;
const WATCH_ALARM = "hushwell-watch";

const api = globalThis.browser ?? globalThis.chrome;
// Missing where the browser has its declarative rules switched off (Firefox's
// extensions.dnr.enabled): the navigation check then blocks alone.
const dnr = api.declarativeNetRequest;
// Chromium gives the blocked page an address that changes with every session (web pages cannot
// probe for it), so rules and redirects take it from here each time.
const blockedPage = api.runtime.getURL("blocked.html");

let socket = null;
let retryMs = FIRST_RETRY_MS;
let retryTimer = null;
let probes = 0;
let probing = false;
// The newest text not yet applied, and whether an application is under way.
let pendingText = null;
let applying = false;

const check = new NavigationCheck(api, blockedPage);
const historyLink = new HistoryLink(api, check);

// Which Chromium-family browser this is, for the GUI's list of covered browsers: its user agent
// says only "Chrome" for several of them.
function serverUrl() {
    const brands = globalThis.navigator?.userAgentData?.brands?.map((entry) => entry.brand) ?? [];
    const found = CHROMIUM_BRANDS.find(([brand]) => brands.includes(brand));
    return found ? `${SERVER_URL}?${BROWSER_QUERY_KEY}=${found[1]}` : SERVER_URL;
}

function limits() {
    const known = (value) => (Number.isFinite(value) && value > 0 ? value : Infinity);
    const rules = Math.min(known(dnr.MAX_NUMBER_OF_DYNAMIC_RULES), known(dnr.MAX_NUMBER_OF_UNSAFE_DYNAMIC_RULES),
        known(dnr.MAX_NUMBER_OF_DYNAMIC_AND_SESSION_RULES));
    const regexRules = known(dnr.MAX_NUMBER_OF_REGEX_RULES);
    return {
        rules: Number.isFinite(rules) ? rules : DEFAULT_LIMITS.rules,
        regexRules: Number.isFinite(regexRules) ? regexRules : DEFAULT_LIMITS.regexRules,
    };
}

// What the popup shows. Kept here and written whole, so that updates never interleave; stored
// like the rules, so that a restarted background still knows what they stand for.
let status = {
    connected: false, block: false, isWhite: false, siteCount: 0, ruleCount: 0, problems: [], rulesLayer: Boolean(dnr),
};
const restored = api.storage.local
    .get(["status", "state", "text"])
    .then(({ status: saved, state, text }) => {
        status = { ...status, ...saved, connected: false, rulesLayer: Boolean(dnr) };
        if (state)
            check.setState(state);
        return text ?? null;
    })
    .catch(() => null);

async function setStatus(changes) {
    await restored;
    status = { ...status, ...changes };
    await api.storage.local.set({ status }).catch(() => {});
}

// Replaces every dynamic rule: the first `pageRules` (which block the pages by themselves) in one
// update with the removal of the old ones, the rest in a second. The browser takes a long list's
// rules in a time that grows with their hosts, and the frames' repeat the pages' hosts: pages are
// blocked in about half the time, frames a moment later (the navigation check covers them meanwhile).
async function replaceRules(rules, pageRules) {
    const old = await dnr.getDynamicRules();
    const refused = await addRules(rules.slice(0, pageRules), old.map((rule) => rule.id));
    return pageRules < rules.length ? refused + (await addRules(rules.slice(pageRules), [])) : refused;
}

// Adds `rules` in one update, after removing `removeRuleIds`; when the browser refuses the set as a
// whole, each rule is tried alone so that what can be applied is. Returns how many were refused.
async function addRules(rules, removeRuleIds) {
    try {
        await dnr.updateDynamicRules({ removeRuleIds, addRules: rules });
        return 0;
    } catch {
        if (removeRuleIds.length > 0)
            await dnr.updateDynamicRules({ removeRuleIds });
        let refused = 0;
        for (const rule of rules) {
            try {
                await dnr.updateDynamicRules({ addRules: [rule] });
            } catch {
                ++refused;
            }
        }
        return refused;
    }
}

async function apply(text) {
    const state = parseBlockState(text);
    // The check first: it holds the whole list, whatever the rules below make of it.
    const stored = { block: state.block, isWhite: state.isWhite, sites: state.sites };
    check.setState(stored);
    const problems = [...state.problems];
    let ruleCount = 0;
    if (dnr) {
        const { rules, dropped, pageRules } = buildRules(state, blockedPage, limits());
        const refused = await replaceRules(rules, pageRules);
        ruleCount = rules.length - refused;
        if (dropped > 0)
            problems.push({ code: "overLimit", count: dropped });
        if (refused > 0)
            problems.push({ code: "rulesRefused", count: refused });
    }
    // Stored once the rules agree with it: the blocked page goes on to its address as soon as the
    // state no longer blocks it. A restarted background starts from it as well.
    await api.storage.local.set({ state: stored, text });
    await check.redirectOpenTabs();
    await setStatus({
        block: state.block,
        isWhite: state.isWhite,
        siteCount: state.sites.length,
        ruleCount,
        problems,
        appliedAt: Date.now(),
    });
}

async function drain() {
    if (applying)
        return;
    applying = true;
    try {
        while (pendingText !== null) {
            const text = pendingText;
            pendingText = null;
            try {
                await apply(text);
            } catch {
                await setStatus({ problems: [{ code: "applyFailed" }] });
            }
        }
    } finally {
        applying = false;
    }
}

function receive(text) {
    // Only the newest state matters: a text that arrives while another is being applied
    // replaces any still waiting.
    pendingText = text;
    drain();
}

// Rules written in an earlier session point at that session's blocked-page address, which no
// longer opens, and a restart of the extension may have left fewer rules than it had written: the
// stored state is applied again at once, until the server's own state arrives.
async function renewStaleRules() {
    const text = await restored;
    if (!dnr || text === null || pendingText !== null || applying)
        return;
    const rules = await dnr.getDynamicRules();
    const target = (rule) => rule.action.redirect?.regexSubstitution ?? rule.action.redirect?.url ?? blockedPage;
    if (rules.length < (status.ruleCount ?? 0)
        || rules.some((rule) => rule.action.type === "redirect" && !target(rule).startsWith(blockedPage)))
        receive(text);
}

// Firefox holds back each new WebSocket to an address that refused the last ones, longer and
// longer (up to a minute), and Chromium after many failures by up to seconds, so a server that
// starts after the browser would be reached late. While nothing listens, a plain request, which
// neither holds back, asks first; its refusal shows in the browser's request events. Anything but
// a refusal (an answer, another error, no word) lets the WebSocket try.
function serverListening() {
    if (!api.webRequest)
        return Promise.resolve(true);
    const url = `${PROBE_URL}?probe=${++probes}`;
    return new Promise((resolve) => {
        const finish = (listening) => {
            api.webRequest.onErrorOccurred.removeListener(failed);
            clearTimeout(timer);
            resolve(listening);
        };
        const failed = (details) => {
            if (details.url === url)
                finish(!/CONNECTION_REFUSED/.test(details.error));
        };
        const timer = setTimeout(() => finish(true), PROBE_TIMEOUT_MS);
        // Match patterns name no port (Firefox matches none that does).
        api.webRequest.onErrorOccurred.addListener(failed, { urls: ["http://localhost/*"] });
        fetch(url, { cache: "no-store", credentials: "omit" }).then(() => finish(true), () => {});
    });
}

function scheduleReconnect() {
    if (retryTimer !== null)
        return;
    retryTimer = setTimeout(() => {
        retryTimer = null;
        connect();
    }, retryMs);
    retryMs = Math.min(retryMs * 2, MAX_RETRY_MS);
}

async function connect() {
    // Without site access the rules would block nothing: Hushwell is not told the extension is there.
    if (!siteAccess.allowed || probing)
        return;
    if (socket && (socket.readyState === WebSocket.CONNECTING || socket.readyState === WebSocket.OPEN))
        return;
    probing = true;
    const listening = await serverListening();
    probing = false;
    if (!listening) {
        scheduleReconnect();
        return;
    }
    try {
        socket = new WebSocket(serverUrl());
    } catch {
        socket = null;
        scheduleReconnect();
        return;
    }
    const current = socket;
    current.onopen = () => {
        retryMs = FIRST_RETRY_MS;
        current.send(HELLO);
        historyLink.connected((text) => current.send(text));
        setStatus({ connected: true });
    };
    current.onmessage = (event) => {
        if (typeof event.data === "string" && !historyLink.heard(event.data))
            receive(event.data);
    };
    current.onclose = () => {
        if (socket === current) {
            socket = null;
            historyLink.disconnected();
        }
        setStatus({ connected: false });
        scheduleReconnect();
    };
}

// The closing handshake may take a while; the extension stops counting itself connected at once.
function disconnect() {
    socket?.close();
    setStatus({ connected: false });
}

// Listeners are added before anything is awaited, so that the event that woke the background
// reaches them.
check.listen(restored);
api.runtime.onMessage.addListener((message, sender, respond) => historyLink.onPageMessage(message, sender, respond));
// Access taken away leaves the rules blocking nothing: Hushwell hears the extension leave, and the
// person sees the page that asks for it again.
const siteAccess = watchSiteAccess({ onAllowed: connect, onLost: () => {
    disconnect();
    offerAccessPage();
} });
api.runtime.onStartup.addListener(() => {
    connect();
    // A restarted browser may bring the blocked page back where it no longer opens.
    restored.then(() => check.renewRestoredTabs()).catch(() => {});
});
api.runtime.onInstalled.addListener(connect);
api.alarms.onAlarm.addListener((alarm) => {
    if (alarm.name === WATCH_ALARM)
        connect();
});
api.alarms.create(WATCH_ALARM, { periodInMinutes: 0.5 });
setInterval(() => api.runtime.getPlatformInfo().catch(() => {}), KEEP_ALIVE_MS);

setStatus({});
renewStaleRules().catch(() => {});
// Pages that loaded while the extension was not running (it was restarting, updated, switched on).
restored.then(() => check.redirectOpenTabs()).catch(() => {});
offerAccessPage();
