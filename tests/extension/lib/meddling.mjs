// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What a second extension that rewrites the server's handshakes (meddler.mjs) lets pages and
// extensions of the browser do, in either browser: nothing but listen. Each scenario starts from a
// connected extension with no block running; the test bed's `meddler` is the one loaded.
import assert from "node:assert/strict";
import { STEERING, trySocket } from "./extension.mjs";
import { waitFor } from "./server.mjs";

// A hello with a proof that is not our extension's.
const FORGED_HELLO = `extension-${"0".repeat(64)}`;

async function blockA(t) {
    t.gui.block(["a.test"]);
    await t.settleBlock(1);
}

// The block still holds, and the GUI was told of nothing but extensions.
async function expectUnsteered(t, before) {
    await t.expectBlocked("a.test");
    assert.deepEqual(t.gui.texts.slice(before).filter((text) => !text.startsWith("extension")), []);
}

export const meddlerScenarios = [
    {
        name: "a web page whose Origin another extension strips may listen but never steer",
        async run(t) {
            await blockA(t);
            await t.browser.goto(t.url("c.test"));
            const before = t.gui.texts.length;
            const heard = await t.browser.evaluate(t.browser.tab,
                trySocket("ws://127.0.0.1:40000/", [...STEERING, "extension"]));
            // Let in (without the meddler a web page is refused), it hears the block state alone.
            assert.equal(heard.length, 1, JSON.stringify(heard));
            assert.deepEqual(JSON.parse(heard[0]).sites, ["a.test"]);
            await expectUnsteered(t, before);
            // Told from the browser's process, not from its headers.
            assert.match(t.server.output, /Ignoring everything but the extension hello from [^\n]*(chromium|firefox)/);
        },
    },
    {
        name: "the meddling extension's own page may not steer either",
        async run(t) {
            await blockA(t);
            const page = await t.browser.openOtherExtensionPage(t.meddler.page);
            const before = t.gui.texts.length;
            const heard = await t.browser.evaluate(page, trySocket("ws://127.0.0.1:40000/", STEERING));
            // Refused for its origin, or let in without one and only listening: either way it hears nothing.
            assert.ok(["[]", '["refused"]'].includes(JSON.stringify(heard)), JSON.stringify(heard));
            await expectUnsteered(t, before);
            await t.browser.closeTab(page);
        },
    },
    {
        name: "a socket that passes for our extension's is not counted without its proof, which no page can read",
        async run(t) {
            await blockA(t);
            await t.gui.waitForExtensions(1);
            // Chromium: a web page whose socket the meddler gives our extension's Origin; Firefox:
            // the meddler's own page, whose Origin is an add-on's as ours is.
            let context = t.browser.tab;
            if (t.browser.name === "chromium")
                await t.browser.goto(t.url("c.test"));
            else
                context = await t.browser.openOtherExtensionPage(t.meddler.page);
            const before = t.gui.texts.length;
            const heard = await t.browser.evaluate(context,
                trySocket("ws://localhost:40000/", ["extension", FORGED_HELLO, ...STEERING]));
            // It may listen: each hello is answered with the block state.
            assert.equal(heard.length, 2, JSON.stringify(heard));
            for (const text of heard)
                assert.deepEqual(JSON.parse(text).sites, ["a.test"]);
            // Two hellos and the socket's end, each with the count of our extension alone.
            const counts = await waitFor(() => {
                const told = t.gui.texts.slice(before).filter((text) => text.startsWith("extensionCount-"));
                return told.length >= 3 ? told : null;
            }, 5000, "the count messages");
            assert.deepEqual([...new Set(counts)], ["extensionCount-1"]);
            assert.match(t.server.output, /Not counting an extension whose proof is not ours/);
            await expectUnsteered(t, before);
            if (context !== t.browser.tab)
                await t.browser.closeTab(context);

            await t.browser.goto(t.url("c.test"));
            const probe = await t.browser.evaluate(t.browser.tab, `fetch("${t.browser.origin}/proof.js")
                .then((response) => response.text(), () => "refused")`);
            assert.equal(probe, "refused");
        },
    },
];
