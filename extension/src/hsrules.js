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
// A page goes to the blocked page. A frame of a listed site inside another page fails to load
// instead, as a frame of a site that does not answer would: a page that times or watches its
// frames cannot tell a listed site from a missing one.
const PAGE = ["main_frame"];
const FRAME = ["sub_frame"];
const FRAMES = [...PAGE, ...FRAME];

// Problems are codes with an optional count; the popup turns them into translated text.
function problem(code, count) {
    return count === undefined ? { code } : { code, count };
}

// Hashes are kept to 30 bits, which the engines hold without boxing.
const HASH_MASK = 0x3fffffff;

// A string hash's bits mixed once at its end, so that similar names spread over a table's slots.
function mixed(hash) {
    hash = Math.imul(hash ^ (hash >>> 15), 0x2c1b3c6d);
    return (hash ^ (hash >>> 12)) & HASH_MASK;
}

// Entries as the site list mostly holds them: a lower-case host of ASCII labels and nothing else,
// which the URL parser leaves as it is. Its last label starts with a letter, so that it never reads
// as an IPv4 address; "www." and punycode labels take the long way (the first means the site, the
// second is checked). The check and the host's hash (as hashOf gives it) in one pass; -1 for any
// other text.
function plainHostHash(text) {
    let hash = 0;
    let label = 0;
    for (let i = 0; i < text.length; ++i) {
        const code = text.charCodeAt(i);
        hash = (hash * 31 + code) | 0;
        // a to z, 0 to 9, "-"; then ".", which ends a label that is neither empty nor punycode.
        if ((code >= 0x61 && code <= 0x7a) || (code >= 0x30 && code <= 0x39) || code === 0x2d)
            continue;
        if (code !== 0x2e || i === label || isPunycode(text, label))
            return -1;
        label = i + 1;
    }
    const first = text.charCodeAt(label);
    if (label === 0 || !(first >= 0x61 && first <= 0x7a) || isPunycode(text, label) || text.startsWith("www."))
        return -1;
    return mixed(hash);
}

// Whether the label at `at` starts with "xn--"; its first letter is looked at first.
function isPunycode(text, at) {
    return text.charCodeAt(at) === 0x78 && text.startsWith("xn--", at);
}

function hashOf(text) {
    let hash = 0;
    for (let i = 0; i < text.length; ++i)
        hash = (hash * 31 + text.charCodeAt(i)) | 0;
    return mixed(hash);
}

// One site entry of the list, "host[/path]" with an optional scheme, in the ASCII form the
// rules expect: {text, host, path} with path "" for the whole host. null when it names no host.
export function parseSite(text) {
    if (typeof text !== "string")
        return null;
    if (plainHostHash(text) >= 0)
        return { text, host: text, path: "" };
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
    // "/news/" means the same as "/news": the page and everything below it.
    const route = entryPath(url.pathname);
    const search = decodeUnreserved(url.search);
    path = route === "" && search === "" ? "" : encodePath(route || "/") + search;
    return { text: text.trim(), host: siteHost(ascii), path };
}

// An entry's path as a server reads it, without the trailing slash that makes no difference to it;
// "" for the whole site.
function entryPath(path) {
    const read = serverPath(path);
    return read === "/" ? "" : read.replace(/\/+$/, "");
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
    const { sites, bad } = uniqueSites(object.sites);
    state.sites = sites;
    if (bad > 0)
        state.problems.push(problem("badSites", bad));
    return state;
}

// The entries that name a site, the first of each host and path, and how many name none. A hundred
// thousand plain hosts are read in a few times what JSON.parse takes for them: each is looked at
// once, and repeats are found through the hash of that look.
function uniqueSites(entries) {
    const sites = [];
    const slots = new SiteSlots(entries.length);
    let bad = 0;
    for (let i = 0; i < entries.length; ++i) {
        const entry = entries[i];
        const plain = typeof entry === "string" ? plainHostHash(entry) : -1;
        const site = plain >= 0 ? { text: entry, host: entry, path: "" } : parseSite(entry);
        if (!site)
            ++bad;
        else if (slots.addNew(site, plain >= 0 ? plain : hashOf(site.host + site.path), sites))
            sites.push(site);
    }
    return { sites, bad };
}

// Which host and path a list holds already: an open-addressing table of indexes into the list and
// of their hashes, in typed arrays rather than a Set, whose strings took Firefox several times what
// reading the whole text does.
class SiteSlots {
    constructor(count) {
        let size = 2;
        while (size < count * 2)
            size *= 2;
        this.mask = size - 1;
        this.slots = new Int32Array(size).fill(-1);
        this.hashes = new Int32Array(size);
    }

    // Whether `site` (of key hash `hash`) is not in `list` yet; if not, it will stand at its end.
    addNew(site, hash, list) {
        for (let slot = hash & this.mask; ; slot = (slot + 1) & this.mask) {
            const at = this.slots[slot];
            if (at < 0) {
                this.slots[slot] = list.length;
                this.hashes[slot] = hash;
                return true;
            }
            if (this.hashes[slot] === hash && list[at].host === site.host && list[at].path === site.path)
                return false;
        }
    }
}

function escapeRegex(text) {
    return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

// Characters that end a path segment in a URL filter's "^" separator sense.
function isSeparator(char) {
    return char === undefined || !/[A-Za-z0-9_\-.%]/.test(char);
}

// Whether an entry's path covers everything that starts with it ("/find?q=") rather than ending
// at a separator ("/news" takes "/news", "/news/x" and "/news?x", not "/newspaper").
function isOpenPath(path) {
    return path.includes("?");
}

// `entry` and `url` as pathKey() gives them; `open` as isOpenPath() says of the entry.
function pathCovers(entry, open, url) {
    if (!url.startsWith(entry))
        return false;
    return open || isSeparator(url[entry.length]);
}

// Chromium refuses expressions past a memory limit that a few hundred literal characters reach.
const MAX_EXPRESSION_PATH = 100;

// The condition matching navigations of `types` to one path entry, as an expression (any port,
// and the whole address, for the blocked page's substitution) or, once the browser's expressions
// are used up or for a long path, as a URL filter (addresses without a port only).
function pathCondition(site, asExpression, types) {
    if (asExpression && site.path.length <= MAX_EXPRESSION_PATH) {
        // An escaped "/" or "?" ends the entry's path too: the server reads it as one.
        const end = isOpenPath(site.path) ? ".*$" : "(?:(?:[^A-Za-z0-9_.%-]|%2[Ff]|%3[Ff]).*)?$";
        return {
            regexFilter: `^https?://[^/?#]+${escapeRegex(site.path)}${end}`,
            requestDomains: [site.host],
            isUrlFilterCaseSensitive: false,
            resourceTypes: types,
        };
    }
    // URL filters give "*", "^" and "|" a meaning of their own.
    if (/[*^|]/.test(site.path))
        return null;
    return {
        urlFilter: `||${site.host}${site.path}${isOpenPath(site.path) ? "" : "^"}`,
        isUrlFilterCaseSensitive: false,
        resourceTypes: types,
    };
}

// The rules of a parsed state. `blockedPage` is the extension's blocked page (a full URL);
// `limits` the browser's {rules, regexRules}. Returns {rules, dropped, pageRules}: the entries that
// found no room in the limits for their pages are counted in `dropped` and left out. The pages'
// rules come first; the frames' take what room is left (the navigation check covers frames as
// well). The first `pageRules` rules block the pages by themselves, so the frames' may follow them
// in an update of their own; a white list's rules only hold together.
export function buildRules(state, blockedPage, limits = DEFAULT_LIMITS) {
    const rules = [];
    if (!state.block)
        return { rules, dropped: 0, pageRules: 0 };
    const toBlockedPage = { type: "redirect", redirect: { regexSubstitution: `${blockedPage}#\\0` } };
    const block = { type: "block" };
    let regexLeft = limits.regexRules;
    const room = () => rules.length < limits.rules;
    const add = (action, condition, priority) => {
        rules.push({ id: rules.length + 1, priority, action, condition });
        if (condition.regexFilter)
            --regexLeft;
    };
    // Hosts in rules of up to HOSTS_PER_RULE each; returns how many found no room.
    const addHosts = (hosts, action, types, priority, asExpression) => {
        for (let i = 0; i < hosts.length; i += HOSTS_PER_RULE) {
            if (!room() || (asExpression && regexLeft === 0))
                return hosts.length - i;
            const condition = { requestDomains: hosts.slice(i, i + HOSTS_PER_RULE), resourceTypes: types };
            add(action, asExpression ? { regexFilter: "^.*$", ...condition } : condition, priority);
        }
        return 0;
    };

    const hosts = state.sites.filter((site) => site.path === "").map((site) => site.host);
    const paths = state.sites.filter((site) => site.path !== "");
    let dropped = 0;

    if (state.isWhite) {
        add(toBlockedPage, { regexFilter: "^https?://.*$", resourceTypes: PAGE }, REDIRECT_PRIORITY);
        add(block, { resourceTypes: FRAME }, REDIRECT_PRIORITY);
        dropped += addHosts(hosts, { type: "allow" }, FRAMES, ALLOW_PRIORITY, false);
        for (const site of paths) {
            const condition = room() ? pathCondition(site, regexLeft > 0, FRAMES) : null;
            if (condition)
                add({ type: "allow" }, condition, ALLOW_PRIORITY);
            else
                ++dropped;
        }
        return { rules, dropped, pageRules: rules.length };
    }

    dropped += addHosts(hosts, toBlockedPage, PAGE, REDIRECT_PRIORITY, true);
    const framed = [];
    for (const site of paths) {
        const condition = room() ? pathCondition(site, regexLeft > 0, PAGE) : null;
        if (!condition) {
            ++dropped;
            continue;
        }
        framed.push(site);
        if (condition.regexFilter)
            add(toBlockedPage, condition, REDIRECT_PRIORITY);
        else
            add({ type: "redirect", redirect: { url: blockedPageFor(blockedPage, `http://${site.host}${site.path}`) } },
                condition, REDIRECT_PRIORITY);
    }
    const pageRules = rules.length;
    addHosts(hosts, block, FRAME, REDIRECT_PRIORITY, false);
    for (const site of framed) {
        const condition = room() ? pathCondition(site, regexLeft > 0, FRAME) : null;
        if (!condition)
            break;
        add(block, condition, REDIRECT_PRIORITY);
    }
    return { rules, dropped, pageRules };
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

// Every escape decoded once, as a server decodes a request's path: runs of bytes as UTF-8. A byte
// that is no part of UTF-8 (a Latin-1 name) is kept as a lone surrogate, which no decoded text
// holds otherwise, so that encodePath() writes it back as it was.
function decodeEscapes(text) {
    return text.replace(/(?:%[0-9A-Fa-f]{2})+/g, (run) => {
        try {
            return decodeURIComponent(run);
        } catch {
            return decodeBytes(run.match(/%[0-9A-Fa-f]{2}/g));
        }
    });
}

function decodeBytes(escapes) {
    let text = "";
    for (let i = 0; i < escapes.length;) {
        const byte = parseInt(escapes[i].slice(1), 16);
        const length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        const char = length > 0 ? decodedOrNull(escapes.slice(i, i + length).join("")) : null;
        if (char === null) {
            text += String.fromCharCode(0xDC00 + byte);
            ++i;
        } else {
            text += char;
            i += length;
        }
    }
    return text;
}

function decodedOrNull(escapes) {
    try {
        return decodeURIComponent(escapes);
    } catch {
        return null;
    }
}

// RFC 3986's removal of "." and ".." segments, on a path that starts with "/".
function removeDotSegments(path) {
    const segments = path.split("/");
    const kept = [];
    for (let i = 1; i < segments.length; ++i) {
        const segment = segments[i];
        const last = i === segments.length - 1;
        if (segment === "..")
            kept.pop();
        if (segment !== "." && segment !== "..")
            kept.push(segment);
        else if (last)
            kept.push("");
    }
    return "/" + kept.join("/");
}

// A URL's path as the server reads it: escapes decoded ("%2F" is a "/" there), "//" as "/", dot
// segments resolved. Addresses and entries are compared in this form, so "/x%2F..%2Fsecret" is
// "/secret" and "/%61rea" is "/area".
function serverPath(path) {
    return removeDotSegments(decodeEscapes(path).replace(/\/{2,}/g, "/"));
}

// A server's reading of a path written back as a URL path that reads the same: what a path may not
// hold as it is escaped, "%" too (so that decoding it again gives the same), and the backslash,
// which the URL parser would take for "/".
function encodePath(path) {
    return path.replace(/[\uDC80-\uDCFF]|[\x00-\x20"#%<>?`{}\\\x7F]|[^\x00-\x7F\uDC80-\uDCFF]+/gu, (text) =>
        /^[\uDC80-\uDCFF]$/u.test(text) ? `%${(text.charCodeAt(0) - 0xDC00).toString(16).toUpperCase()}`
                                       : encodeURIComponent(text));
}

// The key a path entry ("/news", "/find?q=") and an address's path with its query are compared
// by: the server's reading, without regard to case.
function pathKey(path) {
    const query = path.indexOf("?");
    const [route, search] = query < 0 ? [path, ""] : [path.slice(0, query), path.slice(query)];
    return (serverPath(route) + decodeEscapes(search)).toLowerCase();
}

// An address read once: the web address it stands for (see normalizeAddress), its host and its
// path key. null for anything that is not a web page.
function readAddress(url) {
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
        // A blob: page belongs to the site that made it, and so does a file Chromium's filesystem:
        // addresses name (filesystem:http://site.example/temporary/page.html).
        if (parsed.protocol === "blob:" || parsed.protocol === "filesystem:") {
            const inner = parsed.protocol === "blob:" ? parsed.origin : originOf(url.slice("filesystem:".length));
            if (!inner || inner === "null")
                return null;
            url = `${inner}/`;
            continue;
        }
        if (parsed.protocol !== "http:" && parsed.protocol !== "https:")
            return null;
        const host = parsed.hostname.replace(/\.+$/, "");
        if (!host)
            return null;
        const port = parsed.port ? `:${parsed.port}` : "";
        const route = serverPath(parsed.pathname);
        return {
            address: `${parsed.protocol}//${host}${port}${encodePath(route)}${decodeUnreserved(parsed.search)}`,
            host,
            key: (route + decodeEscapes(parsed.search)).toLowerCase(),
        };
    }
    return null;
}

function originOf(url) {
    try {
        return new URL(url).origin;
    } catch {
        return null;
    }
}

// The web address a navigation to `url` shows, in one form per place: lower case, the ASCII form of
// the host without trailing dots, the path as the server reads it (escapes decoded where that
// keeps the address the same, "//" folded, dot segments resolved), no fragment. Wrapper pages give
// the address they wrap (view-source:, Reader View's about:reader), a blob: or filesystem: page
// the site that made it. null for anything that is not a web page.
export function normalizeAddress(url) {
    return readAddress(url)?.address ?? null;
}

// The sites of a state by host, so that an address is looked up by the few hosts it lies under
// rather than against every entry. A path entry is kept with its key.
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
                entry.paths.push(pathEntry(site));
        }
        indexes.set(state, index);
    }
    return index;
}

// A stored state may come from an older version, whose entries kept a trailing slash.
function pathEntry(site) {
    const query = site.path.indexOf("?");
    const route = query < 0 ? site.path : site.path.slice(0, query);
    const search = query < 0 ? "" : site.path.slice(query);
    const trimmed = route.replace(/(?<=.)\/+$/, "");
    return { site, key: pathKey(trimmed + search), open: isOpenPath(site.path) };
}

// The entry of the list that covers `url`, or null.
export function coveringSite(state, url) {
    const address = readAddress(url);
    return address === null ? null : siteCovering(state, address);
}

// The entry of the list that covers an address as readAddress() gives it.
function siteCovering(state, { host: addressHost, key }) {
    const index = indexOf(state);
    // The host itself first, then each domain it lies under.
    for (let host = addressHost; host; host = host.slice(host.indexOf(".") + 1 || host.length)) {
        const entry = index.get(host);
        if (!entry)
            continue;
        if (entry.whole)
            return entry.whole;
        const found = entry.paths.find((candidate) => pathCovers(candidate.key, candidate.open, key));
        if (found)
            return found.site;
    }
    return null;
}

// Whether a navigation to `url` goes to the blocked page while `state` holds.
export function isBlocked(state, url) {
    const address = state.block ? readAddress(url) : null;
    if (address === null)
        return false;
    const site = siteCovering(state, address);
    return state.isWhite ? site === null : site !== null;
}
