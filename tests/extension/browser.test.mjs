// The scenario table in one real browser: node --test browser.test.mjs -- chromium|firefox
import { after, before, beforeEach, describe, it } from "node:test";
import { scenarios } from "./lib/scenarios.mjs";
import { TestBed } from "./lib/testbed.mjs";

const browser = process.argv.find((argument) => argument === "chromium" || argument === "firefox");
if (!browser)
    throw new Error("name the browser: chromium or firefox");

describe(`extension in ${browser}`, () => {
    let bed;
    before(async () => {
        bed = await TestBed.start(browser);
    });
    after(() => bed?.dispose());
    beforeEach(() => bed.reset());
    for (const scenario of scenarios)
        it(scenario.name, () => scenario.run(bed));
});
