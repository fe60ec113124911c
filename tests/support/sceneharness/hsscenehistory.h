// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QVariantList>

// The Statistics page's history file for the scenes and their tests, reachable from QML as
// "sceneHistory": written whole before the page reads it.
class HsSceneHistory : public QObject {
    Q_OBJECT

public:
    explicit HsSceneHistory(QObject* parent = nullptr);

    // Rows as objects: blocks {start, end, mode, outcome} and attempts {time, host, browser},
    // each time an ISO 8601 text with its offset ("2026-03-02T09:00:00Z"); an empty outcome is a
    // block still running. False when the file could not be written.
    Q_INVOKABLE bool write(const QVariantList& blocks, const QVariantList& attempts) const;
    // Five weeks up to the scene clock's now (HsHistorySeed::writeSample).
    Q_INVOKABLE bool writeSample() const;
};
