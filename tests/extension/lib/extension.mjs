// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tests know of the built extension: where it lies, its ids, its catalogues, and how
// its popup is read.
import { accessSync, constants, readFileSync } from "node:fs";
import { delimiter, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const top = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");

const built = process.env.HUSHWELL_EXTENSION_DIR ?? join(top, "build", "extension");

// The ids of this build: the Chromium id follows from the build's signing key.
export const identity = JSON.parse(readFileSync(join(built, "identity.json"), "utf8"));

export function extensionDir(browser) {
    return join(built, browser);
}

// The catalogue of one locale of the extension, as messages.json has it.
export function catalogue(locale) {
    return JSON.parse(readFileSync(join(top, "extension", "src", "_locales", locale, "messages.json"), "utf8"));
}

// One message of a locale with its placeholders filled, as the browsers' i18n.getMessage does.
export function message(locale, key, ...values) {
    const entry = catalogue(locale)[key];
    if (!entry)
        throw new Error(`no message ${key} in ${locale}`);
    const placeholders = entry.placeholders ?? {};
    return entry.message
        .replace(/\$([A-Za-z0-9_@]+)\$/g, (_, name) => placeholders[name.toLowerCase()]?.content ?? "")
        .replace(/\$(\d)/g, (_, digit) => String(values[Number(digit) - 1] ?? ""));
}

// Evaluated in the popup page: what it shows.
export const READ_POPUP = `(() => {
    const on = (id) => document.getElementById(id).dataset.on === "true";
    const sites = document.getElementById("sites");
    return {
        connected: on("connection"),
        block: on("block"),
        sites: sites.hidden ? "" : sites.textContent,
        problems: [...document.querySelectorAll("#problems li")].map((item) => item.dataset.code),
        problemTexts: [...document.querySelectorAll("#problems li")].map((item) => item.textContent),
        privateWarning: !document.getElementById("private").hidden,
        rulesWarning: document.getElementById("rules")?.hidden === false ? document.getElementById("rules").textContent : "",
        sidePanels: document.getElementById("side-panels")?.textContent ?? "",
    };
})()`;

// Evaluated in an extension page: the frames below the page of the tab on `page`, each with its
// address and whether its load failed (Chromium says so; Firefox leaves a refused frame blank).
export const readFrames = (page) => `(async () => {
    const api = globalThis.browser ?? globalThis.chrome;
    const tab = (await api.tabs.query({})).find((item) => item.url === ${JSON.stringify(page)});
    const frames = tab ? await api.webNavigation.getAllFrames({ tabId: tab.id }) : null;
    return frames?.filter((frame) => frame.frameId !== 0)
        .map((frame) => ({ url: frame.url, failed: frame.errorOccurred === true })) ?? null;
})()`;

// Evaluated in an extension page: the rules in force.
export const READ_RULES = "(globalThis.browser ?? globalThis.chrome).declarativeNetRequest.getDynamicRules()";

// What a peer says that tries to steer the server: the GUI's hello and every command.
export const STEERING = ["client", "block-0", "switchMode-1", "intervals-[]", 'blockList-{"sites": []}'];

// Evaluated in any page: what a socket of its own to `url` hears in the 1.5 s after it sent
// `texts`; ["refused"] when the server refuses it.
export function trySocket(url, texts) {
    return `new Promise((resolve) => {
    const heard = [];
    const socket = new WebSocket(${JSON.stringify(url)});
    socket.onmessage = (event) => heard.push(event.data);
    socket.onerror = () => resolve(["refused"]);
    socket.onopen = () => {
        for (const text of ${JSON.stringify(texts)})
            socket.send(text);
        setTimeout(() => {
            socket.close();
            resolve(heard);
        }, 1500);
    };
})`;
}

// Evaluated in any page: where it is and, on the blocked page, what it says (until when the site
// is blocked and how often it was tried today as they stand, either "" while it says none); null
// while the page is still loading or the blocked page still looks up its site.
export const READ_PAGE = `(() => {
    const blocked = location.pathname === "/blocked.html" && location.protocol.endsWith("-extension:");
    if (document.readyState !== "complete" || (blocked && document.documentElement.dataset.ready !== "true"))
        return null;
    return {
        url: location.href,
        title: document.title,
        heading: document.getElementById("heading")?.textContent ?? "",
        text: document.getElementById("text")?.textContent ?? "",
        until: document.getElementById("until")?.hidden === false ? document.getElementById("until").textContent : "",
        tries: document.getElementById("tries")?.hidden === false ? document.getElementById("tries").textContent : "",
    };
})()`;

// Chromium's flags for a quiet browser on a machine without a network: no background
// connections, no first-run pages. Chromium refuses to start as root without --no-sandbox.
// `extension` may name several folders, with commas between them.
// Without `extension` the browser finds the extension as installed on the system, and keeps its
// background connections: a policy's forced install fetches its update manifest through them.
// `secureHosts`: plain-http hosts taken as secure, so that their pages may use service workers.
export function chromiumFlags({ hostRules, extension, lang, secureHosts = [] }) {
    const flags = [
        "--disable-sync",
        "--disable-default-apps",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-gpu",
        "--disable-quic",
        `--host-resolver-rules=${hostRules}`,
    ];
    if (extension) {
        flags.push("--disable-background-networking", "--disable-component-update",
            `--disable-extensions-except=${extension}`, `--load-extension=${extension}`);
    }
    if (lang)
        flags.push(`--lang=${lang}`);
    if (secureHosts.length > 0)
        flags.push(`--unsafely-treat-insecure-origin-as-secure=${secureHosts.map((host) => `http://${host}`).join(",")}`);
    if (process.getuid?.() === 0)
        flags.push("--no-sandbox");
    return flags;
}

// The first of `names` found on PATH; `override` (an environment variable) wins.
function findProgram(override, names) {
    if (process.env[override])
        return process.env[override];
    for (const folder of (process.env.PATH ?? "").split(delimiter)) {
        for (const name of names) {
            const candidate = join(folder, name);
            try {
                accessSync(candidate, constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    throw new Error(`none of ${names.join(", ")} is on PATH (or set ${override})`);
}

export const chromiumExecutable = () => findProgram("HUSHWELL_CHROMIUM", ["chromium", "chromium-browser"]);
export const firefoxExecutable = () => findProgram("HUSHWELL_FIREFOX", ["firefox-esr", "firefox"]);
