// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The installed tree laid over this machine's /usr and /etc, as `cmake --install` and the
// packages put it there, and only ever inside a private mount namespace of this process
// (`unshare -m --propagation private`): the real /usr and /etc are never written. /usr is laid
// over read-only; /etc is writable into a scratch layer, so that the strict package's maintainer
// scripts can run as dpkg runs them, and so is /var, where they keep the state of the services.
import { execFileSync } from "node:child_process";
import { readlinkSync } from "node:fs";
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

function required(name) {
    const value = process.env[name];
    if (!value)
        throw new Error(`${name} is not set`);
    return value;
}

const run = (program, args, options = {}) => execFileSync(program, args, { stdio: "pipe", ...options }).toString();

// Whether this process may lay trees over the system's folders: it runs, as root, in a mount
// namespace other than the machine's first process's (or, where that cannot be read, other than
// its parent's: `unshare ... exec node` leaves the parent outside).
export function inPrivateMountNamespace() {
    const namespace = (pid) => {
        try {
            return readlinkSync(`/proc/${pid}/ns/mnt`);
        } catch {
            return null;
        }
    };
    const own = namespace("self");
    const reference = namespace(1) ?? namespace(process.ppid);
    return process.getuid?.() === 0 && own !== null && reference !== null && own !== reference;
}

export class InstalledSystem {
    // Installs the build twice into trees of its own, as a package is staged (DESTDIR, prefix
    // /usr): the default install and the strict component.
    static async stage() {
        if (!inPrivateMountNamespace())
            throw new Error("refusing to lay trees over /usr and /etc outside a private mount namespace");
        // Nothing laid over here reaches another namespace, whatever / was set to share.
        run("mount", ["--make-rprivate", "/"]);
        const system = new InstalledSystem();
        system.root = await mkdtemp(join(tmpdir(), "hushwell-installed-"));
        const cmake = required("HUSHWELL_CMAKE");
        const build = required("HUSHWELL_BUILD_DIR");
        for (const [part, args] of [["default", []], ["strict", ["--component", "strict"]]]) {
            run(cmake, ["--install", build, "--prefix", "/usr", ...args],
                { env: { ...process.env, DESTDIR: join(system.root, part) } });
        }
        system.scripts = required("HUSHWELL_STRICT_SCRIPTS");
        system.laid = false;
        return system;
    }

    // Lays the staged `parts` ("default", "strict") over /usr and /etc, after writing `etc`
    // (paths below /etc and their texts, an administrator's files) into the writable layer. With
    // "strict", its postinst runs as dpkg runs it after unpacking.
    async lay(parts, { etc = {} } = {}) {
        await this.unlay();
        const scratch = join(this.root, "etc-layer");
        const varScratch = join(this.root, "var-layer");
        for (const folder of [scratch, varScratch]) {
            await rm(folder, { recursive: true, force: true });
            await mkdir(join(folder, "upper"), { recursive: true });
            await mkdir(join(folder, "work"), { recursive: true });
        }
        for (const part of parts) {
            for (const folder of ["usr", "etc"])
                await mkdir(join(this.root, part, folder), { recursive: true });
        }
        // The last part lies on top.
        const lower = (folder) => [...parts].reverse().map((part) => join(this.root, part, folder)).join(":");
        run("mount", ["-t", "overlay", "overlay", "-o", `lowerdir=${lower("usr")}:/usr`, "/usr"]);
        run("mount", ["-t", "overlay", "overlay", "-o",
            `lowerdir=${lower("etc")}:/etc,upperdir=${scratch}/upper,workdir=${scratch}/work`, "/etc"]);
        run("mount", ["-t", "overlay", "overlay", "-o",
            `lowerdir=/var,upperdir=${varScratch}/upper,workdir=${varScratch}/work`, "/var"]);
        this.laid = true;
        for (const [path, text] of Object.entries(etc)) {
            await mkdir(dirname(join("/etc", path)), { recursive: true });
            await writeFile(join("/etc", path), text);
        }
        if (parts.includes("strict"))
            this.maintainerScript("postinst", "configure");
    }

    // One of the strict package's maintainer scripts, with dpkg's argument; its output.
    maintainerScript(name, argument) {
        return run("sh", [join(this.scripts, name), argument]);
    }

    async unlay() {
        if (!this.laid)
            return;
        // Lazily: a browser that has just ended may still hold a file open.
        run("umount", ["-l", "/var"]);
        run("umount", ["-l", "/etc"]);
        run("umount", ["-l", "/usr"]);
        this.laid = false;
    }

    async dispose() {
        await this.unlay().catch(() => {});
        if (this.root)
            await rm(this.root, { recursive: true, force: true });
    }
}
