// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

// The guard's one section of the hosts file, as text: first in the file, between two marker lines,
// each blocked name sent to 0.0.0.0 and ::. Everything else in the file is the administrator's and
// is kept byte for byte.
class HsHostsSection {
public:
    HsHostsSection() = delete;

    static const QByteArray& beginMarker();
    static const QByteArray& endMarker();

    // The names a blocked host stands for: the host itself and its www. form.
    static QStringList names(const QStringList& hosts);
    // The bytes the section of `names` takes in the file.
    static qint64 sectionBytes(const QStringList& names);

    // The file without any section of ours: the marker lines and our entries between them go,
    // every other line stays as it was (an administrator's line put inside a section, too).
    static QByteArray strip(const QByteArray& content);
    // The administrator's part with a fresh section of `names` before it; the part alone when
    // there are none.
    static QByteArray compose(const QByteArray& adminPart, const QStringList& names);
};
