// What a person sees in either browser, one table for both. Each scenario starts from a
// connected extension with no block running.
import assert from "node:assert/strict";
import { waitFor } from "./server.mjs";

const HOUR = 3600;
const inAnHour = () => Math.floor(Date.now() / 1000) + HOUR;

export const scenarios = [
    {
        name: "no block: pages load and the server counts the extension",
        async run(t) {
            assert.equal(t.browser.extensionId, t.browser.expectedId);
            await t.gui.waitForExtensions(1);
            await t.expectLoads("a.test");
            await t.expectLoads("b.test", "/news");
            assert.deepEqual(await t.browser.rules(), []);
        },
    },
    {
        name: "block list: listed hosts, their subdomains and a path entry are blocked, open tabs redirected",
        async run(t) {
            const openBlocked = await t.browser.openTab(t.url("www.a.test", "/reading"));
            const openOther = await t.browser.openTab(t.url("c.test", "/reading"));
            t.gui.block(["a.test", "https://B.test/news", "пример.test", "not a site"]);
            const status = await t.settleBlock(3);
            assert.deepEqual(status.problems, ["badSites"]);

            await t.expectBlocked("a.test");
            await t.expectBlocked("www.a.test", "/x?y=1", "a.test");
            await t.expectBlocked("b.test", "/news", "https://B.test/news");
            await t.expectBlocked("b.test", "/news/today", "https://B.test/news");
            await t.expectBlocked("b.test", "/news?page=2", "https://B.test/news");
            await t.expectBlocked("xn--e1afmkfd.test", "/", "пример.test");
            await t.expectLoads("b.test", "/newspaper");
            await t.expectLoads("b.test", "/");
            await t.expectLoads("ba.test");
            await t.expectLoads("c.test");

            const tabPage = await waitFor(async () => {
                const page = await t.browser.page(openBlocked);
                return page.url.startsWith(t.browser.blockedPage()) ? page : null;
            }, 5000, "the open tab to be redirected");
            assert.equal(tabPage.text, t.text("blockedText", "a.test"));
            assert.equal((await t.browser.page(openOther)).url, t.url("c.test", "/reading"));
            await t.browser.closeTab(openBlocked);
            await t.browser.closeTab(openOther);
        },
    },
    {
        name: "white list: only the listed sites load",
        async run(t) {
            t.gui.block(["a.test", "b.test/news"], { isWhite: true });
            await t.settleBlock(2, { isWhite: true });
            await t.expectLoads("a.test");
            await t.expectLoads("www.a.test", "/x");
            await t.expectLoads("b.test", "/news/today");
            await t.expectBlocked("b.test", "/", "b.test");
            await t.expectBlocked("c.test");
            await t.expectBlocked("xn--e1afmkfd.test");
        },
    },
    {
        name: "unblock: everything loads again and no rule is left",
        async run(t) {
            t.gui.block(["a.test", "c.test"]);
            await t.settleBlock(2);
            await t.expectBlocked("c.test");
            t.gui.unblock();
            await t.settle((status) => !status.block, "no block");
            await t.expectLoads("a.test");
            await t.expectLoads("c.test");
            assert.deepEqual(await t.browser.rules(), []);
        },
    },
    {
        name: "server killed during a block: the block holds, the restarted server's state replaces it",
        async run(t) {
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            await t.server.kill();
            await t.settle((status) => !status.connected, "the extension to notice");
            await t.expectBlocked("a.test");

            await t.restartServerWith(
                { blockList: { isWhite: false, sites: ["b.test", "c.test"] }, unblockTime: inAnHour() });
            await t.settleBlock(2);
            await t.gui.waitForExtensions(1);
            await t.expectLoads("a.test");
            await t.expectBlocked("c.test");
        },
    },
    {
        name: "input the protocol does not allow: what can be applied is, the popup names the rest",
        async run(t) {
            const odd = { isWhite: "yes", sites: [42, "a.test", { host: "b.test" }, "c.test/"] };
            t.gui.send("blockList-" + JSON.stringify(odd));
            t.gui.send("block-" + inAnHour());
            const status = await t.settleBlock(2);
            assert.deepEqual(status.problems, ["badWhiteFlag", "badSites"]);
            assert.ok(status.problemTexts[1].includes("2"), status.problemTexts[1]);
            await t.expectBlocked("a.test");
            await t.expectBlocked("c.test", "/", "c.test/");
            await t.expectLoads("b.test");

            // Past the browsers' rule limits: what fits is applied, the rest is reported.
            const paths = Array.from({ length: 6000 }, (_, i) => `p.test/page${i}`);
            t.gui.block(paths);
            const over = await t.settleBlock(6000);
            assert.deepEqual(over.problems, ["overLimit"]);
            assert.equal((await t.browser.rules()).length, 5000);
            await t.expectBlocked("p.test", "/page0", "p.test/page0");
            await t.expectBlocked("p.test", "/page4999/x", "p.test/page4999");
            await t.expectLoads("p.test", "/page5000");

            // And the next state is applied as usual.
            t.gui.block(["b.test"]);
            const clean = await t.settleBlock(1);
            assert.deepEqual(clean.problems, []);
            await t.expectBlocked("b.test");
            await t.expectLoads("a.test");
        },
    },
];
