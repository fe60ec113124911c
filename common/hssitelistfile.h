// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Site lists in text files, as the GUI and hushwellctl import and export them: one entry per
// line, read from plain lists, pasted addresses and hosts files alike.
class HsSiteListFile {
    Q_DECLARE_TR_FUNCTIONS(HsSiteListFile)

public:
    HsSiteListFile() = delete;

    // Larger files are refused rather than read into memory: the server keeps a few MB of rules.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    enum class Problem {
        NotAnAddress, // fails the site list's address rule
        SeveralAddresses, // words separated by spaces outside a hosts-file line
        NoName, // a hosts-file line with an address and no name
    };
    // A line that held something and was not taken whole. Its valid names are taken all the same.
    struct Skipped {
        int line = 0; // from 1
        QString text; // the line without its surrounding spaces
        Problem problem = Problem::NotAnAddress;
    };
    struct Reading {
        // The new entries, in file order, without repeats and without those already listed.
        QStringList sites;
        QList<Skipped> skipped;
    };

    // Blank lines and lines starting with "#" are skipped, and so is the rest of a line after a
    // "#" that follows a space. A URL gives its host and path: no scheme, user, port, query,
    // fragment or trailing slash. A hosts-file line ("0.0.0.0 host", "127.0.0.1 host other")
    // gives its names, except the names of this machine (localhost and its kin).
    static Reading read(QStringView text, const QStringList& existing = {});
    // The same for a file's content in UTF-8. False, with `error` in the user's language, when
    // the file cannot be read or is too large.
    static bool readFile(const QString& path, const QStringList& existing, Reading* reading, QString* error);

    // One entry per line in UTF-8, names as typed; a line break inside an entry (only a rules
    // file edited by hand holds one) is written escaped, so that every line stays one entry.
    static QByteArray write(const QStringList& sites);
    // Replaces the file whole or leaves it as it was; false with `error` when it cannot.
    static bool writeFile(const QString& path, const QStringList& sites, QString* error);

    // Texts in the user's language.
    static QString problemText(Problem problem);
    // "Line 3: ab (not a site address)"
    static QString skippedText(const Skipped& skipped);
    // "2 sites added, 1 line skipped"
    static QString summary(int added, int skipped);
};
