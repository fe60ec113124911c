// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// A local web server standing in for every test host: each page names its host and path. The
// browsers send every test host's port 80 to it, so that addresses look like real ones. A few
// paths are pages of their own, for the ways round a block that a person tries:
//   /frame?src=URL       a page with URL in an iframe
//   /blobframe?src=URL   a page whose iframe holds a blob: page with URL in an iframe
//   /article             an article long enough for Firefox's Reader View
//   /worker              registers /worker.js, which answers every later navigation on its site
//   /draft               a text box and a page that asks before it is left
//   /holds               a page that cancels every navigation it may (the Navigation API) and
//                        reports each destination it is told of to /report
//   /opens               a button that opens a window and writes into it ("written by HOST")
//   /filesystem          stores a page in Chromium's file system and gives its filesystem: address
//   /timing?src=A&src=B  frames each address in turn; window.outcomes() says, per address, whether
//                        its frame fired load within 3 s and how many frames it holds
//   /loop?to=URL         a button that opens a window and sends it to URL again and again, every
//                        40 ms, for 3 s
import { createServer } from "node:http";

const escapeHtml = (text) => text.replace(/[&<>"']/g, (char) => `&#${char.charCodeAt(0)};`);

function page(title, body) {
    return `<!doctype html><meta charset="utf-8"><title>${escapeHtml(title)}</title>${body}`;
}

const ARTICLE = Array.from({ length: 12 }, (_, i) => `<p>Paragraph ${i + 1} of a long article that a person
    might read in Reader View rather than on the site itself, with enough words in every paragraph for the
    browser to take the page for an article worth reading: it goes on about focus, attention and the
    habit of opening the same few sites again and again during the working day.</p>`).join("\n");

// The service worker answers every navigation on its site itself, without asking the network.
const WORKER = `self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => {
    if (event.request.mode !== "navigate")
        return;
    const url = new URL(event.request.url);
    event.respondWith(new Response(
        "<!doctype html><title>worker " + url.host + url.pathname + "</title><p>from the worker</p>",
        { headers: { "content-type": "text/html; charset=utf-8" } }));
});`;

// Cancels the navigations it may; tells where each one goes.
const HOLDS = `<script>
    navigation.addEventListener("navigate", (event) => {
        navigator.sendBeacon("/report", event.destination.url);
        event.preventDefault();
    });
</script>`;

const OPENS = `<button id="open" onclick="const child = window.open('', 'written', 'popup,width=300,height=200');
    child.document.write('<title>written by ' + location.host + '</title><p>' + location.host + '</p>');
    child.document.close();">open</button>`;

const FILESYSTEM = `<script>
    webkitRequestFileSystem(TEMPORARY, 1 << 16, (fs) => fs.root.getFile("page.html", { create: true }, (file) =>
        file.createWriter((writer) => {
            writer.onwriteend = () => { document.title = file.toURL(); };
            writer.write(new Blob(["<title>stored " + location.host + "</title><p>stored</p>"], { type: "text/html" }));
        })));
</script>`;

const TIMING = `<script>
    const frameOutcome = (src) => new Promise((resolve) => {
        const frame = document.createElement("iframe");
        let loaded = false;
        frame.onload = () => { loaded = true; };
        frame.src = src;
        document.body.append(frame);
        setTimeout(() => {
            let frames = -1;
            try {
                frames = frame.contentWindow.length;
            } catch {
                // cross-origin
            }
            frame.remove();
            resolve({ src, loaded, frames });
        }, 3000);
    });
    window.outcomes = () => Promise.all(new URL(location.href).searchParams.getAll("src").map(frameOutcome));
</script>`;

// A worker keeps the time: the opener is a tab in the background once the window is in front,
// where the browsers run the page's own timers once a second at most.
const LOOP = `<button id="start">start</button><script>
    document.getElementById("start").onclick = () => {
        const to = new URL(location.href).searchParams.get("to");
        const child = window.open("about:blank", "loop");
        const clock = new Worker(URL.createObjectURL(new Blob(["setInterval(() => postMessage(0), 40)"])));
        let tries = 0;
        const started = Date.now();
        clock.onmessage = () => {
            if (Date.now() - started < 3000) {
                child.location.href = to + "?try=" + ++tries;
                return;
            }
            clock.terminate();
            document.title = "sent " + tries;
        };
    };
</script>`;

// Pages post what they learn to /report; the test reads it from here.
export const reports = [];

function respond(request, response) {
    const host = (request.headers.host ?? "").replace(/:\d+$/, "");
    const url = new URL(request.url, "http://localhost");
    const src = url.searchParams.get("src") ?? "";
    const html = (text) => {
        response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
        response.end(text);
    };
    switch (url.pathname) {
    case "/frame":
        return html(page(`site ${host}/frame`, `<iframe src="${escapeHtml(src)}"></iframe>`));
    case "/blobframe":
        return html(page(`site ${host}/blobframe`, `<iframe id="outer"></iframe><script>
            const inner = '<!doctype html><iframe src="' + ${JSON.stringify(src)} + '"></iframe>';
            document.getElementById("outer").src = URL.createObjectURL(new Blob([inner], { type: "text/html" }));
        </script>`));
    case "/article":
        return html(page(`site ${host}/article`, `<article><h1>A long article</h1>${ARTICLE}</article>`));
    case "/worker":
        return html(page(`site ${host}/worker`, `<script>
            navigator.serviceWorker.register("/worker.js").then(() => navigator.serviceWorker.ready)
                .then(() => { document.title = "worker ready"; });
        </script>`));
    case "/worker.js":
        response.writeHead(200, { "content-type": "text/javascript" });
        return response.end(WORKER);
    case "/draft":
        return html(page(`site ${host}/draft`, `<textarea id="text"></textarea>
            <script>addEventListener("beforeunload", (event) => event.preventDefault());</script>`));
    case "/holds":
        return html(page(`site ${host}/holds`, HOLDS));
    case "/opens":
        return html(page(`site ${host}/opens`, OPENS));
    case "/filesystem":
        return html(page(`site ${host}/filesystem`, FILESYSTEM));
    case "/timing":
        return html(page(`site ${host}/timing`, TIMING));
    case "/loop":
        return html(page(`site ${host}/loop`, LOOP));
    case "/report":
        request.setEncoding("utf8");
        request.on("data", (chunk) => reports.push(chunk));
        response.writeHead(204);
        return response.end();
    default:
        return html(page(`site ${host}${request.url}`, `<p>${escapeHtml(host)}</p>`));
    }
}

export class TestSites {
    async start() {
        this.server = createServer(respond);
        await new Promise((resolve) => this.server.listen(0, "127.0.0.1", resolve));
        this.port = this.server.address().port;
        return this;
    }

    // The address of `path` on `host` (an ASCII host name).
    url(host, path = "/") {
        return `http://${host}${path}`;
    }

    async stop() {
        this.server.closeAllConnections?.();
        await new Promise((resolve) => this.server.close(resolve));
    }
}
