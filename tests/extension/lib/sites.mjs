// A local web server standing in for every test host: each page names its host and path. The
// browsers send every test host's port 80 to it, so that addresses look like real ones.
import { createServer } from "node:http";

export class TestSites {
    async start() {
        this.server = createServer((request, response) => {
            const host = (request.headers.host ?? "").replace(/:\d+$/, "");
            response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
            response.end(`<!doctype html><title>site ${host}${request.url}</title><p>${host}</p>`);
        });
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
