// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What a block-state text from the server means, and the declarativeNetRequest rules that carry
// it out. Pure functions only: the background, the blocked page and the tests all use them.

// Host entries per rule: a rule may list thousands of request domains, so even a huge list needs
// only a few of the scarce regular-expression rules.
export const HOSTS_PER_RULE = 1000;

// The smaller of both browsers' limits, for a browser that does not publish its own.
export const DEFAULT_LIMITS = Object.freeze({ rules: 5000, regexRules: 1000 });

const REDIRECT_PRIORITY = 1;
const ALLOW_PRIORITY = 2;
// Pages and the frames inside them: a listed site is blocked in an iframe of another page too.
const FRAMES = ["main_frame", "sub_frame"];

// Problems are codes with an optional count; the popup turns them into translated text.
function problem(code, count) {
    return count === undefined ? { code } : { code, count };
}

// One site entry of the list, "host[/path]" with an optional scheme, in the ASCII form the
// rules expect: {text, host, path} with path "" for the whole host. null when it names no host.
export function parseSite(text) {
    if (typeof text !== "string")
        return null;
    const rest = text.trim().replace(/^[a-z][a-z0-9+.-]*:\/\//i, "");
    const cut = rest.search(/[/?#]/);
    let host = cut < 0 ? rest : rest.slice(0, cut);
    let path = cut < 0 ? "" : rest.slice(cut);
    host = host.replace(/^\*\./, "").replace(/:\d*$/, "").replace(/\.$/, "");
    if (!host || /[\s@:\\/%*]/.test(host))
        return null;
    let url;
    try {
        url = new URL(`http://${host}${path.startsWith("/") ? path : "/" + path}`);
    } catch {
        return null;
    }
    const ascii = url.hostname;
    if (!ascii || !/^[a-z0-9.-]+$/.test(ascii) || ascii.startsWith(".") || ascii.includes(".."))
        return null;
    path = foldPath(url.pathname) + decodeUnreserved(url.search);
    if (path === "/")
        path = "";
    return { text: text.trim(), host: siteHost(ascii), path };
}

// "www.site.example" means the site: the bare host, which covers www. and every other subdomain.
// A name like "www.com" is left as it is.
function siteHost(host) {
    return /^www\.[^.]+\./.test(host) ? host.slice(4) : host;
}

// The block-state text: "" while no block runs, else the block-list object as JSON. Anything else
// is taken as far as it goes; what could not be used is listed in `problems`.
export function parseBlockState(text) {
    const state = { block: false, isWhite: false, sites: [], problems: [] };
    if (typeof text !== "string" || text.length === 0)
        return state;
    state.block = true;
    let object;
    try {
        object = JSON.parse(text);
    } catch {
        state.problems.push(problem("notJson"));
        return state;
    }
    if (object === null || typeof object !== "object" || Array.isArray(object)) {
        state.problems.push(problem("notObject"));
        return state;
    }
    if ("isWhite" in object && typeof object.isWhite !== "boolean")
        state.problems.push(problem("badWhiteFlag"));
    state.isWhite = object.isWhite === true;
    if (!("sites" in object))
        return state;
    if (!Array.isArray(object.sites)) {
        state.problems.push(problem("badSiteList"));
        return state;
    }
    const seen = new Set();
    let bad = 0;
    for (const entry of object.sites) {
        const site = parseSite(entry);
        if (!site) {
            ++bad;
            continue;
        }
        const key = site.host + site.path;
        if (!seen.has(key)) {
            seen.add(key);
            state.sites.push(site);
        }
    }
    if (bad > 0)
        state.problems.push(problem("badSites", bad));
    return state;
}

function escapeRegex(text) {
    return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

// Characters that end a path segment in a URL filter's "^" separator sense.
function isSeparator(char) {
    return char === undefined || !/[A-Za-z0-9_\-.%]/.test(char);
}

// Whether an entry's path covers everything that starts with it ("/news/", "/find?q=") rather
// than ending at a separator ("/news" takes "/news", "/news/x" and "/news?x", not "/newspaper").
function isOpenPath(path) {
    return path.endsWith("/") || path.includes("?");
}

// The rules compare addresses without regard to case; so does this.
function pathCovers(entryPath, urlPath) {
    const entry = entryPath.toLowerCase();
    const url = urlPath.toLowerCase();
    if (!url.startsWith(entry))
        return false;
    return isOpenPath(entry) || isSeparator(url[entry.length]);
}

// Chromium refuses expressions past a memory limit that a few hundred literal characters reach.
const MAX_EXPRESSION_PATH = 100;

// The condition matching top-level navigations to one path entry, as an expression (any port,
// and the whole address, for the blocked page's substitution) or, once the browser's expressions
// are used up or for a long path, as a URL filter (addresses without a port only).
function pathCondition(site, asExpression) {
    if (asExpression && site.path.length <= MAX_EXPRESSION_PATH) {
        const end = isOpenPath(site.path) ? ".*$" : "(?:[^A-Za-z0-9_.%-].*)?$";
        return {
            regexFilter: `^https?://[^/?#]+${escapeRegex(site.path)}${end}`,
            requestDomains: [site.host],
            isUrlFilterCaseSensitive: false,
            resourceTypes: FRAMES,
        };
    }
    // URL filters give "*", "^" and "|" a meaning of their own.
    if (/[*^|]/.test(site.path))
        return null;
    return {
        urlFilter: `||${site.host}${site.path}${isOpenPath(site.path) ? "" : "^"}`,
        isUrlFilterCaseSensitive: false,
        resourceTypes: FRAMES,
    };
}

// The rules of a parsed state. `blockedPage` is the extension's blocked page (a full URL);
// `limits` the browser's {rules, regexRules}. Returns {rules, dropped}: the entries that found no
// room in the limits are counted in `dropped` and left out.
export function buildRules(state, blockedPage, limits = DEFAULT_LIMITS) {
    const rules = [];
    if (!state.block)
        return { rules, dropped: 0 };
    const toBlockedPage = { type: "redirect", redirect: { regexSubstitution: `${blockedPage}#\\0` } };
    let regexLeft = limits.regexRules;
    const room = () => rules.length < limits.rules;
    const add = (action, condition, priority) => {
        rules.push({ id: rules.length + 1, priority, action, condition });
        if (condition.regexFilter)
            --regexLeft;
    };

    const hosts = state.sites.filter((site) => site.path === "").map((site) => site.host);
    const paths = state.sites.filter((site) => site.path !== "");
    let dropped = 0;

    if (state.isWhite) {
        add(toBlockedPage, { regexFilter: "^https?://.*$", resourceTypes: FRAMES }, REDIRECT_PRIORITY);
        for (let i = 0; i < hosts.length; i += HOSTS_PER_RULE) {
            if (!room()) {
                dropped += hosts.length - i;
                break;
            }
            add({ type: "allow" }, { requestDomains: hosts.slice(i, i + HOSTS_PER_RULE), resourceTypes: FRAMES },
                ALLOW_PRIORITY);
        }
    } else {
        for (let i = 0; i < hosts.length; i += HOSTS_PER_RULE) {
            if (!room() || regexLeft === 0) {
                dropped += hosts.length - i;
                break;
            }
            add(toBlockedPage,
                { regexFilter: "^.*$", requestDomains: hosts.slice(i, i + HOSTS_PER_RULE), resourceTypes: FRAMES },
                REDIRECT_PRIORITY);
        }
    }

    for (const site of paths) {
        const condition = room() ? pathCondition(site, regexLeft > 0) : null;
        if (!condition) {
            ++dropped;
            continue;
        }
        if (state.isWhite)
            add({ type: "allow" }, condition, ALLOW_PRIORITY);
        else if (condition.regexFilter)
            add(toBlockedPage, condition, REDIRECT_PRIORITY);
        else
            add({ type: "redirect", redirect: { url: blockedPageFor(blockedPage, `http://${site.host}${site.path}`) } },
                condition, REDIRECT_PRIORITY);
    }
    return { rules, dropped };
}

// The blocked page for one blocked address.
export function blockedPageFor(blockedPage, url) {
    return `${blockedPage}#${url}`;
}

// Characters a URL may carry percent-encoded or not, with the same meaning (RFC 3986's unreserved).
const UNRESERVED = /^[A-Za-z0-9\-._~]$/;

function decodeUnreserved(text) {
    return text.replace(/%([0-9A-Fa-f]{2})/g, (escape, hex) => {
        const char = String.fromCharCode(parseInt(hex, 16));
        return UNRESERVED.test(char) ? char : escape.toUpperCase();
    });
}

// A path as entries and addresses are compared: unreserved characters decoded, "//" as "/".
function foldPath(path) {
    return decodeUnreserved(path).replace(/\/{2,}/g, "/");
}

// The web address a navigation to `url` shows, in one form per place: lower case, the ASCII form of
// the host without trailing dots, unreserved characters decoded, repeated slashes folded, no
// fragment. Wrapper pages give the address they wrap (view-source:, Reader View's about:reader),
// a blob: page the site that made it. null for anything that is not a web page.
export function normalizeAddress(url) {
    if (typeof url !== "string")
        return null;
    for (let depth = 0; depth < 4; ++depth) {
        const viewSource = /^view-source:/i.exec(url);
        if (viewSource) {
            url = url.slice(viewSource[0].length);
            continue;
        }
        let parsed;
        try {
            parsed = new URL(url);
        } catch {
            return null;
        }
        if (parsed.protocol === "about:" && parsed.pathname === "reader") {
            url = parsed.searchParams.get("url") ?? "";
            continue;
        }
        if (parsed.protocol === "blob:") {
            if (parsed.origin === "null")
                return null;
            url = `${parsed.origin}/`;
            continue;
        }
        if (parsed.protocol !== "http:" && parsed.protocol !== "https:")
            return null;
        const host = parsed.hostname.replace(/\.+$/, "");
        if (!host)
            return null;
        const port = parsed.port ? `:${parsed.port}` : "";
        return `${parsed.protocol}//${host}${port}${foldPath(parsed.pathname)}${decodeUnreserved(parsed.search)}`;
    }
    return null;
}

// The sites of a state by host, so that an address is looked up by the few hosts it lies under
// rather than against every entry.
const indexes = new WeakMap();

function indexOf(state) {
    let index = indexes.get(state);
    if (!index) {
        index = new Map();
        for (const site of state.sites) {
            let entry = index.get(site.host);
            if (!entry) {
                entry = { whole: null, paths: [] };
                index.set(site.host, entry);
            }
            if (site.path === "")
                entry.whole ??= site;
            else
                entry.paths.push(site);
        }
        indexes.set(state, index);
    }
    return index;
}

// The entry of the list that covers `url`, or null.
export function coveringSite(state, url) {
    const address = normalizeAddress(url);
    return address === null ? null : siteCovering(state, address);
}

// The entry of the list that covers `address`, an address as normalizeAddress() gives it.
function siteCovering(state, address) {
    const parsed = new URL(address);
    const path = parsed.pathname + parsed.search;
    const index = indexOf(state);
    // The host itself first, then each domain it lies under.
    for (let host = parsed.hostname; host; host = host.slice(host.indexOf(".") + 1 || host.length)) {
        const entry = index.get(host);
        if (!entry)
            continue;
        if (entry.whole)
            return entry.whole;
        const site = entry.paths.find((candidate) => pathCovers(candidate.path, path));
        if (site)
            return site;
    }
    return null;
}

// Whether a navigation to `url` goes to the blocked page while `state` holds.
export function isBlocked(state, url) {
    const address = state.block ? normalizeAddress(url) : null;
    if (address === null)
        return false;
    const site = siteCovering(state, address);
    return state.isWhite ? site === null : site !== null;
}
