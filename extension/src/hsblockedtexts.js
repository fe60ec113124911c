// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The blocked page's texts that follow the clock and the history: until when the site is
// blocked and how often it was tried today. Each is a message name of the catalogues with its
// values. Pure functions only: the blocked page and the tests use them.

const DAY_MS = 24 * 60 * 60 * 1000;

// The locale that dates and times are written in: the browser's own where it is a form of the
// catalogue's language ("en-GB" for English), the catalogue's otherwise, so that a month's name
// never stands in a sentence of another language.
export function textLocale(uiLanguage, catalogueLanguage) {
    const primary = (tag) => String(tag ?? "").split(/[-_]/)[0].toLowerCase();
    const ui = String(uiLanguage ?? "").replace(/_/g, "-");
    if (primary(ui) === primary(catalogueLanguage)) {
        try {
            return Intl.getCanonicalLocales(ui)[0];
        } catch {
            // not a language tag
        }
    }
    return catalogueLanguage;
}

// Local midnight before `ms`.
function dayStart(ms) {
    const date = new Date(ms);
    return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

// The local day `ms` lies in, as "YYYY-MM-DD": what "today" means for a count.
export function localDay(ms) {
    const date = new Date(ms);
    const two = (value) => String(value).padStart(2, "0");
    return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

// Until when the block runs, `end` in epoch seconds, told at `now` (ms) in local time: the time
// alone today, "tomorrow" and the time, else the date (with its year when not this year's) and
// the time. null where no end is known or it has passed (the server ends the block).
export function blockEndMessage(end, now, locale) {
    if (!Number.isSafeInteger(end) || end <= 0)
        return null;
    const endMs = end * 1000;
    if (endMs <= now || Number.isNaN(new Date(endMs).getTime()))
        return null;
    const time = new Intl.DateTimeFormat(locale, { hour: "numeric", minute: "2-digit" }).format(endMs);
    // Days are not all 24 hours long where the clocks change.
    const days = Math.round((dayStart(endMs) - dayStart(now)) / DAY_MS);
    if (days === 0)
        return { key: "blockedUntilToday", values: [time] };
    if (days === 1)
        return { key: "blockedUntilTomorrow", values: [time] };
    const sameYear = new Date(endMs).getFullYear() === new Date(now).getFullYear();
    const date = new Intl.DateTimeFormat(locale,
        { day: "numeric", month: "long", ...(sameYear ? {} : { year: "numeric" }) }).format(endMs);
    return { key: "blockedUntilDate", values: [date, time] };
}

// How often the site was tried today, in the plural form the catalogue's language takes for
// `count` (Russian has three for whole numbers: 1, 21 "раз"; 2, 23 "раза"; 5, 11 "раз"), the
// number written as `locale` writes it.
export function triesMessage(count, catalogueLanguage, locale = catalogueLanguage) {
    const form = new Intl.PluralRules(catalogueLanguage).select(count);
    return { key: `blockedTries_${form}`, values: [new Intl.NumberFormat(locale).format(count)] };
}
