// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsautostart.h"

// An XDG autostart entry: $XDG_CONFIG_HOME/autostart/<name>.desktop (default ~/.config).
class HsXdgAutostart : public HsAutostart {
public:
    HsXdgAutostart(const QString& name, bool hidden);

    bool exists() const override;
    QString executablePath() const override;
    bool isWrittenFor(const QString& executablePath) const override;
    bool write(const QString& executablePath) override;
    bool remove() override;

    QString filePath() const { return m_filePath; }

    // The Desktop Entry text for a program started without arguments.
    static QByteArray desktopEntry(const QString& name, const QString& executablePath, bool hidden);
    // `path` as one quoted Exec argument, with the string-value escapes applied on top.
    static QString execValue(const QString& path);
    // The program of an entry's text: the first argument of its Exec key, quoted or not.
    static QString execProgram(const QByteArray& entry);

private:
    QString m_name;
    bool m_hidden;
    QString m_filePath;
};
