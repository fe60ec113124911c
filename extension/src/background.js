// Listens to hushwell-server and turns every block-state text into declarativeNetRequest rules.
// The rules are dynamic, so a running block holds while the server is away and across browser
// restarts; the state received on (re)connecting replaces them.

import { offerAccessPage, watchSiteAccess } from "./access.js";
import { DEFAULT_LIMITS, blockedPageFor, buildRules, isBlocked, parseBlockState } from "./hsrules.js";

const SERVER_URL = "ws://localhost:40000";
const HELLO = "extension";
const FIRST_RETRY_MS = 100;
const MAX_RETRY_MS = 1000;
// An idle background is stopped after 30 s. An extension call resets that clock in both
// browsers (open WebSocket traffic does so only in Chromium), and the alarm revives a stopped one.
const KEEP_ALIVE_MS = 20000;
const WATCH_ALARM = "hushwell-watch";

const api = globalThis.browser ?? globalThis.chrome;
const dnr = api.declarativeNetRequest;
const blockedPage = api.runtime.getURL("blocked.html");

let socket = null;
let retryMs = FIRST_RETRY_MS;
let retryTimer = null;
// The newest text not yet applied, and whether an application is under way.
let pendingText = null;
let applying = false;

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
let status = { connected: false, block: false, isWhite: false, siteCount: 0, ruleCount: 0, problems: [] };
const restored = api.storage.local
    .get("status")
    .then(({ status: saved }) => {
        status = { ...status, ...saved, connected: false };
    })
    .catch(() => {});

async function setStatus(changes) {
    await restored;
    status = { ...status, ...changes };
    await api.storage.local.set({ status }).catch(() => {});
}

// Replaces every dynamic rule in one update; when the browser refuses the set as a whole, each
// rule is tried alone so that what can be applied is.
async function replaceRules(rules) {
    const old = await dnr.getDynamicRules();
    const removeRuleIds = old.map((rule) => rule.id);
    try {
        await dnr.updateDynamicRules({ removeRuleIds, addRules: rules });
        return { refused: 0, error: "" };
    } catch (error) {
        await dnr.updateDynamicRules({ removeRuleIds });
        let refused = 0;
        for (const rule of rules) {
            try {
                await dnr.updateDynamicRules({ addRules: [rule] });
            } catch {
                ++refused;
            }
        }
        return { refused, error: String(error?.message ?? error) };
    }
}

// Tabs already open on a site that the new state blocks go to the blocked page.
async function redirectOpenTabs(state) {
    if (!state.block)
        return;
    const tabs = await api.tabs.query({});
    await Promise.all(tabs
        .filter((tab) => tab.url && isBlocked(state, tab.url))
        .map((tab) => api.tabs.update(tab.id, { url: blockedPageFor(blockedPage, tab.url) }).catch(() => {})));
}

async function apply(text) {
    const state = parseBlockState(text);
    const { rules, dropped } = buildRules(state, blockedPage, limits());
    const { refused, error } = await replaceRules(rules);
    const problems = [...state.problems];
    if (dropped > 0)
        problems.push({ code: "overLimit", count: dropped });
    if (refused > 0)
        problems.push({ code: "rulesRefused", count: refused, detail: error });
    // The blocked page looks up which entry it stands for; the popup shows the rest.
    await api.storage.local.set({ state: { block: state.block, isWhite: state.isWhite, sites: state.sites } });
    await redirectOpenTabs(state);
    await setStatus({
        block: state.block,
        isWhite: state.isWhite,
        siteCount: state.sites.length,
        ruleCount: rules.length - refused,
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
            } catch (error) {
                await setStatus({ problems: [{ code: "applyFailed", detail: String(error?.message ?? error) }] });
            }
        }
    } finally {
        applying = false;
    }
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

function connect() {
    // Without site access the rules would block nothing: Hushwell is not told the extension is there.
    if (!siteAccess.allowed)
        return;
    if (socket && (socket.readyState === WebSocket.CONNECTING || socket.readyState === WebSocket.OPEN))
        return;
    try {
        socket = new WebSocket(SERVER_URL);
    } catch {
        socket = null;
        scheduleReconnect();
        return;
    }
    const current = socket;
    current.onopen = () => {
        retryMs = FIRST_RETRY_MS;
        current.send(HELLO);
        setStatus({ connected: true });
    };
    current.onmessage = (event) => {
        if (typeof event.data !== "string")
            return;
        // Only the newest state matters: a text that arrives while another is being applied
        // replaces any still waiting.
        pendingText = event.data;
        drain();
    };
    current.onclose = () => {
        if (socket === current)
            socket = null;
        setStatus({ connected: false });
        scheduleReconnect();
    };
}

function disconnect() {
    socket?.close();
}

// Access taken away leaves the rules blocking nothing: Hushwell hears the extension leave, and the
// person sees the page that asks for it again.
const siteAccess = watchSiteAccess({ onAllowed: connect, onLost: () => {
    disconnect();
    offerAccessPage();
} });
api.runtime.onStartup.addListener(connect);
api.runtime.onInstalled.addListener(connect);
api.alarms.onAlarm.addListener((alarm) => {
    if (alarm.name === WATCH_ALARM)
        connect();
});
api.alarms.create(WATCH_ALARM, { periodInMinutes: 0.5 });
setInterval(() => api.runtime.getPlatformInfo().catch(() => {}), KEEP_ALIVE_MS);

setStatus({});
offerAccessPage();
