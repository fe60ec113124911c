// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What a person sees in either browser, one table for both. Each scenario starts from a
// connected extension with no block running.
import assert from "node:assert/strict";
import { blockEndMessage, triesMessage } from "../../../extension/src/hsblockedtexts.js";
import { STEERING, trySocket } from "./extension.mjs";
import { sleep, waitFor } from "./server.mjs";
import { reports } from "./sites.mjs";
import { MISSING_HOST } from "./testbed.mjs";

const HOUR = 3600;
const SETTLE_MS = 10000;
// Longer than the server takes to write the reports it has (a quarter of a second).
const RECORDED_MS = 1000;
const inAnHour = () => Math.floor(Date.now() / 1000) + HOUR;
// A time of tomorrow, in epoch seconds.
const tomorrowAt = (hour, minute) => {
    const date = new Date();
    date.setDate(date.getDate() + 1);
    date.setHours(hour, minute, 0, 0);
    return date.getTime() / 1000;
};
const spaced = (text) => text.replace(/\s/g, " ");
// The history's attempts at `host` today, as the server counts them.
const triedToday = (t, host) => t.server.attempts()
    .filter((row) => row.host === host && row.time >= new Date().setHours(0, 0, 0, 0) / 1000);
// What the blocked page says of a block that ends at `end` and of `count` attempts today.
const untilText = (t, end) => {
    const said = blockEndMessage(end, Date.now(), t.locale);
    return spaced(t.text(said.key, ...said.values));
};
const triesText = (t, count) => {
    const said = triesMessage(count, t.locale);
    return spaced(t.text(said.key, ...said.values));
};
// Evaluated in the popup: from now on it counts the attempts the blocked pages report.
const COUNT_REPORTS = `(() => {
    globalThis.reported = 0;
    (globalThis.browser ?? globalThis.chrome).runtime.onMessage.addListener((message) => {
        if (message?.type === "hushwell-attempt" && message.report)
            ++globalThis.reported;
    });
    return true;
})()`;

export const scenarios = [
    {
        name: "no block: pages load and the server counts the extension",
        async run(t) {
            assert.equal(t.browser.extensionId, t.browser.expectedId);
            await t.gui.waitForExtensions(1);
            await t.expectLoads("a.test");
            await t.expectLoads("b.test", "/news");
            assert.deepEqual(await t.browser.rules(), []);
            // What no extension can cover, the popup says.
            assert.equal((await t.browser.status()).sidePanels, t.text("popupSidePanels"));
        },
    },
    {
        name: "the page a new profile opens at the first start names what is missing",
        async run(t) {
            const accessPage = `${t.browser.origin}/access.html`;
            const title = await waitFor(() => t.browser.evaluate(t.browser.popup, `(globalThis.browser ?? globalThis.chrome)
                .tabs.query({}).then((tabs) => tabs.find((tab) => tab.url === ${JSON.stringify(accessPage)})?.title)`),
            SETTLE_MS, "the first-start page");
            // Site access is granted here; private windows are not.
            assert.equal(title, t.text("accessTitlePrivate"));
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
            // The blocked tab goes on to c.test by itself; a navigation started before that would
            // race with it.
            await waitFor(async () => (await t.browser.url()) === t.url("c.test"), SETTLE_MS, "c.test after the block");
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

            // Past the browsers' rule limits: what fits goes into rules, the navigation check blocks
            // the rest, and the popup says so.
            const paths = Array.from({ length: 6000 }, (_, i) => `p.test/page${i}`);
            t.gui.block(paths);
            const over = await t.settleBlock(6000);
            assert.deepEqual(over.problems, ["overLimit"]);
            assert.equal(over.problemTexts[0], t.text("problem_overLimit", 1000));
            assert.equal((await t.browser.rules()).length, 5000);
            await t.expectBlocked("p.test", "/page0", "p.test/page0");
            await t.expectBlocked("p.test", "/page4999/x", "p.test/page4999");
            await t.expectBlocked("p.test", "/page5000", "p.test/page5000");
            await t.expectBlocked("p.test", "/page5999/x", "p.test/page5999");
            await t.expectLoads("p.test", "/page6000");

            // And the next state is applied as usual.
            t.gui.block(["b.test"]);
            const clean = await t.settleBlock(1);
            assert.deepEqual(clean.problems, []);
            await t.expectBlocked("b.test");
            await t.expectLoads("a.test");
        },
    },
    {
        name: "addresses written another way: trailing dots, encoded and doubled paths, a www. entry",
        async run(t) {
            t.gui.block(["a.test", "b.test/news", "www.site.test"]);
            await t.settleBlock(3);
            await t.expectBlocked("a.test.", "/", "a.test");
            await t.expectBlockedAt("http://a.test%2E/feed", "a.test");
            await t.expectBlocked("b.test", "/n%65ws", "b.test/news");
            await t.expectBlocked("b.test", "//news", "b.test/news");
            await t.expectBlocked("b.test", "/%6Eews/today", "b.test/news");
            // A www. entry means the site: the bare host and its other subdomains too.
            await t.expectBlocked("site.test", "/", "www.site.test");
            await t.expectBlocked("www.site.test", "/", "www.site.test");
            await t.expectLoads("b.test", "/n%65wspaper");
        },
    },
    {
        name: "path entries as a server reads them: escaped slashes, dot segments, a trailing slash, escaped letters",
        async run(t) {
            t.gui.block(["b.test/secret", "b.test/area/"]);
            await t.settleBlock(2);
            await t.expectBlocked("b.test", "/secret%2F", "b.test/secret");
            await t.expectBlocked("b.test", "/x%2F..%2Fsecret", "b.test/secret");
            await t.expectBlocked("b.test", "/area", "b.test/area/");
            await t.expectBlocked("b.test", "/area%2Fx", "b.test/area/");
            await t.expectLoads("b.test", "/areas");
            await t.expectLoads("b.test", "/secretary");

            t.gui.block(["b.test/area/", "allowed.test"], { isWhite: true });
            await t.settleBlock(2, { isWhite: true });
            await t.expectBlocked("b.test", "/area/..%2Fsecret", "b.test");
            await t.expectLoads("b.test", "/area/inner");
            // The allowed sites written another way are the allowed sites.
            await t.expectAllowed("http://b.test/%61rea/", ["b.test/area/", "b.test/%61rea/"]);
            await t.expectAllowed("http://allowed.test./", ["allowed.test/", "allowed.test./"]);
        },
    },
    {
        name: "pages open when the block starts go whatever they do: asking on leaving, cancelling, a window they wrote",
        async run(t) {
            const draft = await t.browser.openTab(t.url("a.test", "/draft"));
            // A person typed there, so the page may ask before it is left; the person answers "Stay".
            await t.browser.press(draft, "#text");
            const holds = await t.browser.openTab(t.url("www.a.test", "/holds"));
            const opens = await t.browser.openTab(t.url("m.a.test", "/opens"));
            await t.browser.press(opens, "#open");
            await waitFor(async () => (await t.tabTitles()).includes("written by m.a.test"), SETTLE_MS,
                "the written window");
            t.browser.answerLeavePrompts(true);
            try {
                t.gui.block(["a.test"]);
                await t.settleBlock(1);
                for (const [tab, what] of [[draft, "the draft"], [holds, "the page that cancels"], [opens, "the opener"]])
                    await t.onBlockedPage(what, tab);
                await waitFor(async () => !(await t.tabTitles()).includes("written by m.a.test"), SETTLE_MS,
                    "the written window to go");
            } finally {
                t.browser.answerLeavePrompts(false);
            }
            for (const tab of [draft, holds, opens])
                await t.browser.closeTab(tab);
            await t.browser.evaluate(t.browser.popup, `(async () => {
                const api = globalThis.browser ?? globalThis.chrome;
                const own = (await api.tabs.getCurrent()).id;
                const others = (await api.tabs.query({}))
                    .filter((tab) => tab.id !== own && tab.url.includes("/blocked.html"));
                await api.tabs.remove(others.map((tab) => tab.id));
            })()`);
        },
    },
    {
        name: "web pages learn nothing of the list: a blocked frame fails as a missing site's, a page not where it goes",
        async run(t) {
            const holds = await t.browser.openTab(t.url("news.test", "/holds"));
            reports.length = 0;
            t.gui.block(["news.test"]);
            await t.settleBlock(1);
            await t.onBlockedPage("the page that watches its navigations", holds);
            assert.deepEqual(reports, []);
            await t.browser.closeTab(holds);

            const frames = [t.url("x.news.test"), t.url(MISSING_HOST)];
            const query = frames.map((src) => `src=${encodeURIComponent(src)}`).join("&");
            await t.browser.goto(t.url("c.test", `/timing?${query}`));
            const [listed, missing] = await t.browser.evaluate(t.browser.tab, "outcomes()");
            assert.deepEqual({ ...listed, src: "" }, { ...missing, src: "" });
        },
    },
    {
        name: "frames: a listed site inside another page or a blob: page, an unlisted one inside a white list's page",
        async run(t) {
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            await t.expectFramesBlocked(t.url("c.test", `/frame?src=${encodeURIComponent(t.url("a.test", "/inner"))}`));
            await t.expectFramesBlocked(
                t.url("c.test", `/blobframe?src=${encodeURIComponent(t.url("www.a.test", "/inner"))}`));
            // An unlisted site in a frame is left alone.
            await t.browser.goto(t.url("c.test", `/frame?src=${encodeURIComponent(t.url("b.test", "/inner"))}`));
            await waitFor(async () => (await t.browser.frameUrls()).includes(t.url("b.test", "/inner")), 5000,
                "the unlisted frame");

            t.gui.block(["a.test"], { isWhite: true });
            await t.settleBlock(1, { isWhite: true });
            await t.expectFramesBlocked(t.url("a.test", `/frame?src=${encodeURIComponent(t.url("c.test", "/ad"))}`));
            await t.browser.goto(t.url("a.test", `/frame?src=${encodeURIComponent(t.url("m.a.test", "/own"))}`));
            await waitFor(async () => (await t.browser.frameUrls()).includes(t.url("m.a.test", "/own")), 5000,
                "the listed frame");
        },
    },
    {
        name: "back and forward: a listed page from before the block and a tab the block redirected stay blocked",
        async run(t) {
            await t.browser.goto(t.url("c.test", "/before"));
            await t.browser.goto(t.url("a.test", "/read"));
            await t.browser.goto(t.url("c.test", "/after"));
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            // Back to the listed page, restored from the browser's cache of recent pages.
            await t.leaveBy("history.back()");
            await t.onBlockedPage("Back to a.test/read");
            // Back again goes on past it; forward again is blocked again.
            await t.leaveBy("history.back()");
            await waitFor(async () => (await t.browser.url()) === t.url("c.test", "/before"), 5000, "c.test/before");
            await t.leaveBy("history.forward()");
            await t.onBlockedPage("Forward to a.test/read");

            // A tab open on the site when the block starts: it is sent to the blocked page, and Back
            // does not bring the site back.
            t.gui.unblock();
            await t.settle((status) => !status.block, "no block");
            await t.browser.goto(t.url("c.test", "/first"));
            await t.browser.goto(t.url("a.test", "/open"));
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            await t.onBlockedPage("the open tab");
            for (let i = 0; i < 3; ++i) {
                await t.leaveBy("history.back()");
                await sleep(300);
                const url = await t.browser.url();
                assert.ok(!url.startsWith(t.url("a.test")), `Back ${i + 1} shows ${url}`);
            }
        },
    },
    {
        name: "a listed site's own service worker, registered before the block, answers its pages",
        async run(t) {
            const ready = await t.browser.goto(t.url("sw.test", "/worker"));
            await waitFor(async () => (await t.browser.page()).title === "worker ready", 10000, "the worker");
            assert.ok(ready.url.startsWith(t.url("sw.test")));
            const answered = await t.browser.goto(t.url("sw.test", "/page"));
            assert.equal(answered.title, "worker sw.test/page");
            t.gui.block(["sw.test"]);
            await t.settleBlock(1);
            await t.expectBlocked("sw.test", "/page");
            await t.expectBlocked("sw.test", "/other");
        },
    },
    {
        name: "a page a listed site stored in Chromium's file system (filesystem:)",
        async run(t) {
            if (t.browser.name !== "chromium")
                return;
            await t.browser.goto(t.url("a.test", "/filesystem"));
            const stored = await waitFor(async () => {
                const { title } = await t.browser.page();
                return title.startsWith("filesystem:") ? title : null;
            }, SETTLE_MS, "the stored page");
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            await t.browser.goto(stored);
            await t.onBlockedPage(`${stored} should be blocked`);
        },
    },
    {
        name: "the extension restarted during a block: no listed page loads meanwhile, the block goes on",
        async run(t) {
            // Firefox's remote protocol answers nothing for a while when an add-on reloads.
            if (t.browser.name !== "chromium")
                return;
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            const extensions = await t.browser.openTab("chrome://extensions");
            await waitFor(() => t.browser.evaluate(extensions, "!!chrome.developerPrivate"), SETTLE_MS,
                "the extensions page");
            // Chromium reloads an unpacked extension in developer mode, as a person does there.
            await t.browser.evaluate(extensions,
                "chrome.developerPrivate.updateProfileConfiguration({ inDeveloperMode: true })");
            const reloaded = t.browser.evaluate(extensions,
                `chrome.developerPrivate.reload(${JSON.stringify(t.browser.extensionId)}, { failQuietly: true })`);
            const shown = [];
            for (const until = Date.now() + 3000; Date.now() < until;)
                shown.push((await t.browser.goto(t.url("a.test", `/during${shown.length}`))).title);
            await reloaded;
            assert.deepEqual(shown.filter((title) => title.startsWith("site ")), []);
            await t.browser.closeTab(extensions);
            // The popup, a page of the extension, went with the old one.
            t.browser.popup = await t.browser.openTab(`${t.browser.origin}/popup.html`);
            await t.gui.waitForExtensions(1);
            await t.expectBlocked("a.test");
        },
    },
    {
        name: "a data: page that sends itself to a listed site",
        async run(t) {
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            await t.expectBlockedAt(`data:text/html,<script>location.href = "${t.url("a.test", "/from-data")}"</script>`,
                "a.test");
        },
    },
    {
        name: "wrapper pages: Reader View of a listed article, reloaded during the block; view-source:",
        async run(t) {
            if (t.browser.name === "firefox") {
                // Firefox offers Reader View in the tab in front only.
                await t.browser.bidi.call("browsingContext.activate", { context: t.browser.tab });
                await t.browser.goto(t.url("a.test", "/article"));
                const article = `browser.tabs.query({}).then((tabs) => tabs.find((tab) => tab.url.includes("/article")))`;
                await waitFor(() => t.browser.evaluate(t.browser.popup, `${article}.then((tab) => tab.isArticle)`), 10000,
                    "Reader View to be offered");
                await t.browser.evaluate(t.browser.popup, `${article}.then((tab) => browser.tabs.toggleReaderMode(tab.id))`);
                await waitFor(async () => (await t.browser.url()).startsWith("about:reader?"), 10000, "Reader View");
                t.gui.block(["a.test"]);
                await t.settleBlock(1);
                await t.onBlockedPage("the article in Reader View");
                await t.browser.reload();
                await t.onBlockedPage("the reloaded article");
            } else {
                t.gui.block(["a.test", "b.test/news"]);
                await t.settleBlock(2);
                // The browser shows the source of what it was given instead: the blocked page.
                for (const address of ["view-source:http://a.test/", "view-source:http://b.test//news"]) {
                    await t.browser.goto(address).catch(() => {});
                    await waitFor(async () => {
                        const url = await t.browser.url();
                        return url.includes(t.browser.blockedPage()) ? url : null;
                    }, 5000, `${address} to show the blocked page`);
                }
            }
        },
    },
    {
        name: "the blocked page: Back, and the way on once the block ends",
        async run(t) {
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            await t.browser.goto(t.url("c.test", "/start"));
            await t.expectBlocked("a.test", "/story");
            assert.equal(await t.browser.evaluate(t.browser.tab, `(() => {
                const back = document.getElementById("back");
                return back.hidden ? "" : back.textContent;
            })()`), t.text("blockedBack"));
            await t.leaveBy(`document.getElementById("back").click()`);
            await waitFor(async () => (await t.browser.url()) === t.url("c.test", "/start"), 5000, "Back to c.test");

            await t.expectBlocked("a.test", "/story");
            t.gui.unblock();
            // The page goes on to the address the person was going to, by itself.
            const page = await waitFor(async () => {
                const shown = await t.browser.page();
                return shown.url === t.url("a.test", "/story") ? shown : null;
            }, SETTLE_MS, "a.test/story after the block");
            assert.equal(page.title, "site a.test/story");
        },
    },
    {
        name: "the blocked page says until when and how often today; each attempt is in the history with its browser",
        async run(t) {
            const end = tomorrowAt(9, 30);
            t.gui.block(["a.test"], { until: end });
            await t.settleBlock(1);
            const before = triedToday(t, "www.a.test").length;
            for (const [tries, path] of [[1, "/first"], [2, "/second"]]) {
                await t.expectBlocked("www.a.test", path, "a.test");
                const page = await t.blockedPageSays(triesText(t, before + tries), "the count");
                assert.equal(spaced(page.until), untilText(t, end));
                const recorded = await waitFor(() => {
                    const rows = triedToday(t, "www.a.test");
                    return rows.length === before + tries && rows;
                }, SETTLE_MS, `attempt ${tries} in the history`);
                assert.equal(recorded.at(-1).browser, t.browser.name);
            }
            // A block that ends sooner says so on the page that is open.
            const sooner = Math.floor(Date.now() / 1000) + 600;
            t.gui.send(`block-${sooner}`);
            await waitFor(async () => spaced((await t.browser.page()).until) === untilText(t, sooner), SETTLE_MS,
                "the new end");
        },
    },
    {
        name: "no attempt for what the person did not just try: a tab open as the block began, a frame, a reload, Back",
        async run(t) {
            const open = await t.browser.openTab(t.url("m.a.test", "/open"));
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            const before = t.server.attempts().length;
            await t.onBlockedPage("the open tab", open);
            await t.browser.closeTab(open);
            await t.expectFramesBlocked(t.url("c.test", `/frame?src=${encodeURIComponent(t.url("m.a.test", "/in"))}`));
            await sleep(RECORDED_MS);
            assert.equal(t.server.attempts().length, before);

            await t.browser.goto(t.url("c.test", "/start"));
            await t.expectBlocked("m.a.test", "/typed", "a.test");
            await waitFor(() => t.server.attempts().length === before + 1, SETTLE_MS, "the attempt in the history");
            await t.browser.reload();
            await t.onBlockedPage("the reloaded page");
            await t.browser.goto(t.url("c.test", "/after"));
            await t.leaveBy("history.back()");
            await t.onBlockedPage("Back to the blocked page");
            await sleep(RECORDED_MS);
            assert.equal(t.server.attempts().length, before + 1);
        },
    },
    {
        name: "a listed site loaded over and over: the history takes at most 10 attempts a second",
        async run(t) {
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            await t.browser.evaluate(t.browser.popup, COUNT_REPORTS);
            const from = Math.floor(Date.now() / 1000);
            if (t.browser.name === "chromium") {
                // A page that sends a window it opened there every 40 ms.
                const loop = await t.browser.openTab(t.url("c.test", `/loop?to=${encodeURIComponent(t.url("a.test", "/again"))}`));
                await t.browser.press(loop, "#start");
                await waitFor(async () => (await t.browser.page(loop)).title.startsWith("sent "), SETTLE_MS, "the loop");
                await t.browser.closeTab(loop);
                await t.browser.evaluate(t.browser.popup, `(async () => {
                    const api = globalThis.browser ?? globalThis.chrome;
                    const windows = (await api.tabs.query({})).filter((tab) => tab.url.includes("/again"));
                    await api.tabs.remove(windows.map((tab) => tab.id));
                })()`);
            } else {
                // Firefox takes a window out of its opener's reach once it shows the blocked page: the
                // tab is sent by hand, as fast.
                for (let tries = 1, until = Date.now() + 3000; Date.now() < until; ++tries) {
                    t.browser.bidi.call("browsingContext.navigate",
                        { context: t.browser.tab, url: t.url("a.test", `/again?try=${tries}`), wait: "none" }).catch(() => {});
                    await sleep(40);
                }
            }
            // A busy machine may show fewer than ten blocked pages a second that way; the blocked page
            // then asks for thirty reports at once, as thirty shown pages would.
            const burst = t.url("a.test", "/burst");
            await t.browser.goto(burst);
            await t.onBlockedPage("a.test/burst");
            await t.browser.evaluate(t.browser.tab, `Promise.all(Array.from({ length: 30 }, () =>
                (globalThis.browser ?? globalThis.chrome).runtime.sendMessage(
                    { type: "hushwell-attempt", address: ${JSON.stringify(burst)}, report: true })))`);
            await sleep(RECORDED_MS);
            const rows = t.server.attempts().filter((row) => row.host === "a.test" && row.time >= from);
            const perSecond = new Map();
            for (const row of rows)
                perSecond.set(row.time, (perSecond.get(row.time) ?? 0) + 1);
            const reported = await t.browser.evaluate(t.browser.popup, "globalThis.reported");
            assert.ok(Math.max(...perSecond.values()) <= 10, `attempts a second: ${[...perSecond.values()]}`);
            assert.ok(reported > rows.length + 10, `${reported} reported, ${rows.length} recorded`);
        },
    },
    {
        name: "web pages cannot find the extension through its pages; its own pages may listen but never steer",
        async run(t) {
            t.gui.block(["a.test"]);
            await t.settleBlock(1);
            if (t.browser.name === "chromium") {
                await t.browser.goto(t.url("c.test"));
                const probe = await t.browser.evaluate(t.browser.tab, `fetch("${t.browser.origin}/blocked.html")
                    .then((response) => String(response.status), () => "refused")`);
                assert.equal(probe, "refused");
            }
            const before = t.gui.texts.length;
            // An extension page's own socket says "client" and sends every command: nothing changes,
            // and it is told nothing of the rules.
            assert.deepEqual(await t.browser.evaluate(t.browser.popup, trySocket("ws://localhost:40000", STEERING)), []);
            await t.expectBlocked("a.test");
            assert.deepEqual(t.gui.texts.slice(before).filter((text) => !text.startsWith("extension")), []);
            const status = await t.browser.status();
            assert.ok(status.block && status.connected);
        },
    },
];
