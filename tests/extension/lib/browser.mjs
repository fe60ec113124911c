// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What the Chromium and Firefox drivers share: starting, the popup's readings and the blocked page.
import { READ_POPUP, READ_RULES } from "./extension.mjs";
import { waitFor } from "./server.mjs";

export class BrowserDriver {
    static async launch(options = {}) {
        const driver = new this();
        try {
            await driver.start(options);
        } catch (error) {
            // A browser left running would keep the test process alive until its time limit.
            await driver.close();
            throw error;
        }
        return driver;
    }

    status() {
        return this.evaluate(this.popup, READ_POPUP);
    }

    rules() {
        return this.evaluate(this.popup, READ_RULES);
    }

    blockedPage() {
        return `${this.origin}/blocked.html`;
    }
}

// The address of its remote protocol that the starting browser `child` writes out, matched by
// `listening`'s first group. `browser` names it in the errors, `port` its protocol's port.
export async function announcedAddress(child, listening, browser, port) {
    let output = "";
    const collect = (chunk) => {
        output += chunk.toString();
    };
    child.stdout?.on("data", collect);
    child.stderr?.on("data", collect);
    await waitFor(() => listening.test(output) || child.exitCode !== null, 30000, `${browser}'s ${port} port`);
    if (!listening.test(output))
        throw new Error(`${browser} did not start:\n${output}`);
    return output.match(listening)[1];
}
