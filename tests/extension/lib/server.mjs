// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The real hushwell-server in a throw-away home, and a GUI-like peer that drives it.
import { execFileSync, spawn } from "node:child_process";
import { mkdtemp, mkdir, rm } from "node:fs/promises";
import { existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import WebSocket from "ws";

export const SERVER_URL = "ws://localhost:40000";

// HUSHWELL_SERVER_BIN, else the one in the source tree's build/.
export function serverBinary() {
    const binary = process.env.HUSHWELL_SERVER_BIN
        ?? join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "build", "bin", "hushwell-server");
    if (!existsSync(binary))
        throw new Error(`no hushwell-server at ${binary} (build it, or set HUSHWELL_SERVER_BIN)`);
    return binary;
}

export class HushwellServer {
    constructor(binary = serverBinary()) {
        this.binary = binary;
        this.root = null;
        this.process = null;
        this.output = "";
    }

    async start(timeoutMs = 10000) {
        if (!this.root) {
            this.root = await mkdtemp(join(tmpdir(), "hushwell-server-"));
            for (const folder of ["home", "data", "config", "tmp"])
                await mkdir(join(this.root, folder));
        }
        this.output = "";
        const env = {
            ...process.env,
            HOME: join(this.root, "home"),
            XDG_DATA_HOME: join(this.root, "data"),
            XDG_CONFIG_HOME: join(this.root, "config"),
            TMPDIR: join(this.root, "tmp"),
            QT_QPA_PLATFORM: "offscreen",
        };
        const child = spawnTracked(this.binary, [], { env, stdio: ["ignore", "pipe", "pipe"] });
        this.process = child;
        const collect = (chunk) => {
            this.output += chunk.toString();
        };
        child.stdout.on("data", collect);
        child.stderr.on("data", collect);
        const deadline = Date.now() + timeoutMs;
        while (!this.output.includes("Server is up!")) {
            if (child.exitCode !== null || Date.now() > deadline)
                throw new Error(`hushwell-server did not start:\n${this.output}`);
            await sleep(20);
        }
    }

    // The rows of the history's attempts table, oldest first: {time, host, browser}.
    attempts() {
        const file = join(this.root, "data", "Corvantis", "Hushwell", "history.sqlite");
        if (!existsSync(file))
            return [];
        const read = "import json, sqlite3, sys\n"
            + "db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
            + "print(json.dumps(db.execute('SELECT time, host, browser FROM attempts ORDER BY rowid').fetchall()))";
        return JSON.parse(execFileSync("/usr/bin/python3", ["-c", read, file], { encoding: "utf8" }))
            .map(([time, host, browser]) => ({ time, host, browser }));
    }

    // Ends the process as a crash would: no clean shutdown.
    async kill() {
        await this.stop("SIGKILL");
    }

    async stop(signal = "SIGTERM") {
        const child = this.process;
        this.process = null;
        await endProcess(child, signal);
    }

    async dispose() {
        await this.stop();
        if (this.root)
            await rm(this.root, { recursive: true, force: true });
        this.root = null;
    }
}

// A peer that says "client", as the GUI does, and sends the GUI's commands.
export class GuiPeer {
    constructor() {
        this.socket = null;
        this.extensionCount = -1;
        this.texts = [];
    }

    async open(url = SERVER_URL) {
        const socket = new WebSocket(url);
        await new Promise((resolve, reject) => {
            socket.once("open", resolve);
            socket.once("error", reject);
        });
        socket.on("message", (data) => {
            const text = data.toString();
            this.texts.push(text);
            if (text.startsWith("extensionCount-"))
                this.extensionCount = Number(text.slice("extensionCount-".length));
        });
        this.socket = socket;
        socket.send("client");
        await waitFor(() => this.extensionCount >= 0, 5000, "the count message");
        return this;
    }

    send(text) {
        this.socket.send(text);
    }

    // A block of the given sites until `until` (epoch seconds), by default for an hour from now.
    block(sites, { isWhite = false, until = Math.floor(Date.now() / 1000) + 3600 } = {}) {
        this.send("blockList-" + JSON.stringify({ isWhite, sites }, null, 4));
        this.send("block-" + until);
    }

    unblock() {
        this.send("block-0");
    }

    waitForExtensions(count, timeoutMs = 10000) {
        return waitFor(() => this.extensionCount === count, timeoutMs, `${count} extension(s) connected`);
    }

    close() {
        this.socket?.close();
        this.socket = null;
    }
}

// A bare extension socket: says "extension" and notes when each text arrives.
export class ExtensionPeer {
    async open(url = SERVER_URL) {
        this.socket = new WebSocket(url);
        await new Promise((resolve, reject) => {
            this.socket.once("open", resolve);
            this.socket.once("error", reject);
        });
        this.texts = [];
        this.socket.on("message", (data) => this.texts.push({ at: performance.now(), text: data.toString() }));
        this.socket.send("extension");
        await waitFor(() => this.texts.length > 0, 5000, "the block state");
        return this;
    }

    close() {
        this.socket?.close();
    }
}

// Child processes that must not outlive the test, even when it fails or is interrupted.
const children = new Set();
process.on("exit", () => {
    for (const child of children)
        child.kill("SIGKILL");
});
for (const signal of ["SIGINT", "SIGTERM"])
    process.on(signal, () => process.exit(1));

export function spawnTracked(...args) {
    const child = spawn(...args);
    children.add(child);
    child.once("exit", () => children.delete(child));
    return child;
}

// Sends `signal` to a child process that still runs and waits until it has ended.
export async function endProcess(child, signal = "SIGTERM") {
    if (!child || child.exitCode !== null || child.signalCode !== null)
        return;
    const ended = new Promise((resolve) => child.once("exit", resolve));
    child.kill(signal);
    await ended;
}

// Resolves with `promise`, or with undefined after `ms`; the timer never outlives it.
export async function within(promise, ms) {
    let timer;
    try {
        return await Promise.race([promise, new Promise((resolve) => {
            timer = setTimeout(resolve, ms);
        })]);
    } finally {
        clearTimeout(timer);
    }
}

export function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls `check` (which may be async) until it returns a truthy value, which is returned.
export async function waitFor(check, timeoutMs, what, intervalMs = 25) {
    const deadline = Date.now() + timeoutMs;
    let last;
    for (;;) {
        try {
            last = await check();
            if (last)
                return last;
        } catch (error) {
            last = error;
        }
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for ${what}${last instanceof Error ? `: ${last.message}` : ""}`);
        await sleep(intervalMs);
    }
}
