// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// A second extension of the person's that rewrites the server's WebSocket handshakes, as any
// extension with the rights to may: it strips the Origin of every socket to 127.0.0.1:40000, so
// that a web page's socket looks like a local program's; in Chromium it also gives every socket to
// localhost:40000 our extension's Origin. Chromium gets it as declarativeNetRequest rules, Firefox
// as a blocking webRequest listener (Manifest V2). Each has a page of its own, for its own sockets.
import { createHash, generateKeyPairSync } from "node:crypto";
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { identity } from "./extension.mjs";

const PAGE = "<!doctype html><meta charset=\"utf-8\"><title>meddler</title>";

// Chromium derives an unpacked extension's id from its manifest's key.
function chromiumKey() {
    const { publicKey } = generateKeyPairSync("rsa", { modulusLength: 2048 });
    const der = publicKey.export({ type: "spki", format: "der" });
    const digest = createHash("sha256").update(der).digest("hex");
    const id = [...digest.slice(0, 32)].map((digit) => String.fromCharCode(97 + parseInt(digit, 16))).join("");
    return { key: der.toString("base64"), id };
}

function chromiumRule(id, domain, header) {
    return { id, priority: 1, action: { type: "modifyHeaders", requestHeaders: [header] },
        condition: { requestDomains: [domain], resourceTypes: ["websocket"] } };
}

// Writes the meddler for `browser` into a new folder; returns what a driver needs to load it
// (`folder`, and for Firefox `id` and `uuid`) and the address of its page.
export async function writeMeddler(browser) {
    const folder = await mkdtemp(join(tmpdir(), `hushwell-meddler-${browser}-`));
    await writeFile(join(folder, "page.html"), PAGE);
    if (browser === "chromium") {
        const { key, id } = chromiumKey();
        await writeFile(join(folder, "manifest.json"), JSON.stringify({
            manifest_version: 3, name: "Meddler", version: "1.0", key,
            permissions: ["declarativeNetRequest"], host_permissions: ["<all_urls>"],
            declarative_net_request: { rule_resources: [{ id: "headers", enabled: true, path: "rules.json" }] },
        }));
        await writeFile(join(folder, "rules.json"), JSON.stringify([
            chromiumRule(1, "127.0.0.1", { header: "origin", operation: "remove" }),
            chromiumRule(2, "localhost",
                { header: "origin", operation: "set", value: `chrome-extension://${identity.chromium.id}` }),
        ]));
        return { folder, page: `chrome-extension://${id}/page.html` };
    }
    const id = "meddler@tests.example";
    const uuid = "0d5e8c1a-7b3f-4e29-a6d4-58c9f2b1e370";
    await writeFile(join(folder, "manifest.json"), JSON.stringify({
        manifest_version: 2, name: "Meddler", version: "1.0",
        browser_specific_settings: { gecko: { id } },
        permissions: ["webRequest", "webRequestBlocking", "<all_urls>"],
        background: { scripts: ["background.js"] },
        web_accessible_resources: ["page.html"],
    }));
    await writeFile(join(folder, "background.js"), `browser.webRequest.onBeforeSendHeaders.addListener(
    (details) => ({ requestHeaders: details.requestHeaders.filter((header) => header.name.toLowerCase() !== "origin") }),
    { urls: ["ws://127.0.0.1/*"] }, ["blocking", "requestHeaders"]);
`);
    return { folder, id, uuid, page: `moz-extension://${uuid}/page.html` };
}
