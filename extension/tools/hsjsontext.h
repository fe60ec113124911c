// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

// Edits a JSON text in place of rewriting it: a file that a person keeps (an administrator's
// policies) keeps its order, spacing and every byte the change does not touch.
namespace HsJsonText {

// `text` (a JSON object) changed along `path` (member names from the top object down) to what
// `wanted` holds there: the deepest member on the path that differs is replaced, added or, when
// `wanted` lacks it, taken out. Anything off the path is left as `text` has it. Empty when the
// text cannot be edited so (not an object); the caller then writes `wanted` whole. A value put
// at the end of the path is written as `valueText` when that is given (text kept from before).
QByteArray edited(const QByteArray& text, const QJsonObject& wanted, const QStringList& path,
    const QByteArray& valueText = QByteArray());

// The text of the value at `path` in `text`, as it stands there; empty when there is none.
QByteArray valueText(const QByteArray& text, const QStringList& path);

} // namespace HsJsonText
