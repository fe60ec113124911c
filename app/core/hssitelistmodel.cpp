// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssitelistmodel.h"

#include "hsproperty.h"
#include "hsserverlink.h"
#include "hssiteaddress.h"
#include "hssitelistfile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

// Keeps the edited rows apart from the server link's block list: load() copies the list in, save()
// writes the valid rows back, and edits in between touch only the rows. A row's validity is worked
// out when its text is set and stored beside it. Whatever changes the rows also brings
// m_invalidCount up to date, so the whole list is recounted only in load(). importFile() and
// pasteRows() hand the present texts to HsSiteListFile along with the new input.
HsSiteListModel::HsSiteListModel(HsServerLink* link, QObject* parent)
    : QAbstractListModel(parent)
    , m_link(link)
{
    // Only passed on, without its argument. The rows are not reloaded here, so unsaved edits stay
    // until load() is called.
    connect(m_link, &HsServerLink::blockListChanged, this, &HsSiteListModel::blockListChanged);
}

int HsSiteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant HsSiteListModel::data(const QModelIndex& index, int role) const
{
    // checkIndex() also refuses rows past the end, which keeps the at() below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != ValueRole && role != Qt::DisplayRole))
        return {};
    return m_rows.at(index.row()).text;
}

QHash<int, QByteArray> HsSiteListModel::roleNames() const
{
    return { { ValueRole, QByteArrayLiteral("value") } };
}

bool HsSiteListModel::isInvalid(const QString& text)
{
    return !text.isEmpty() && !HsSiteAddress::isValid(text);
}

HsSiteListModel::Row HsSiteListModel::rowOf(const QString& text)
{
    return { text, HsSiteAddress::isValid(text) };
}

void HsSiteListModel::setInvalidCount(int invalidCount)
{
    HsProperty::set(this, m_invalidCount, invalidCount, &HsSiteListModel::invalidCountChanged);
}

QVariant HsSiteListModel::load()
{
    // A block list that is no object reads as an empty one: the rows are then cleared and the
    // result is undefined.
    const QJsonObject blockList = m_link->blockList().toObject();
    const QJsonArray sites = blockList.value(QLatin1String("sites")).toArray();
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(sites.size());
    int invalid = 0;
    for (const QJsonValue& site : sites) {
        // Whatever the file held, each entry is a row of text.
        const QString text = site.isString() ? site.toString() : site.toVariant().toString();
        m_rows.append(rowOf(text));
        // Adds 0 or 1, using the flag rowOf() has just stored rather than checking the address
        // again.
        invalid += !m_rows.last().valid && !text.isEmpty();
    }
    endResetModel();
    emit countChanged(count());
    setInvalidCount(invalid);
    const QJsonValue isWhite = blockList.value(QLatin1String("isWhite"));
    return isWhite.isUndefined() ? QVariant() : QVariant(isWhite.toBool());
}

QString HsSiteListModel::value(int row) const
{
    return row >= 0 && row < count() ? m_rows.at(row).text : QString();
}

bool HsSiteListModel::setValue(int row, const QString& text)
{
    if (row < 0 || row >= count() || m_rows.at(row).text == text)
        return false;
    // Read before the row is overwritten, since the count needs both states: with 3 invalid rows,
    // correcting one gives 3 + 0 - 1 = 2.
    const bool wasInvalid = isInvalid(m_rows.at(row).text);
    m_rows[row] = rowOf(text);
    setInvalidCount(m_invalidCount + (isInvalid(text) ? 1 : 0) - (wasInvalid ? 1 : 0));
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { ValueRole });
    return true;
}

void HsSiteListModel::insert(int row, const QString& text)
{
    // With 3 rows, 9 becomes 3 (append) and -1 becomes 0.
    row = qBound(0, row, count());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, rowOf(text));
    endInsertRows();
    emit countChanged(count());
    if (isInvalid(text))
        setInvalidCount(m_invalidCount + 1);
}

QString HsSiteListModel::remove(int row)
{
    if (row < 0 || row >= count())
        return QString();
    beginRemoveRows(QModelIndex(), row, row);
    const QString text = m_rows.takeAt(row).text;
    endRemoveRows();
    emit countChanged(count());
    if (isInvalid(text))
        setInvalidCount(m_invalidCount - 1);
    return text;
}

// Rows start at 0, so the default of -1 leaves none out.
QStringList HsSiteListModel::texts(int except) const
{
    QStringList found;
    found.reserve(count());
    for (int row = 0; row < count(); ++row) {
        if (row != except)
            found.append(m_rows.at(row).text);
    }
    return found;
}

QStringList HsSiteListModel::validValues() const
{
    QStringList valid;
    valid.reserve(count());
    QSet<QString> seen;
    seen.reserve(count());
    for (const Row& row : m_rows) {
        if (!row.valid)
            continue;
        // The set grows only for a new text, which saves a separate lookup: for a, b, a its size
        // goes 1, 2, 2 and the third row is skipped.
        const qsizetype before = seen.size();
        seen.insert(row.text);
        if (seen.size() > before)
            valid.append(row.text);
    }
    return valid;
}

void HsSiteListModel::save(bool isWhite)
{
    // No explicit send is needed: the link's blockListChanged signal is connected to its
    // sendBlockList().
    m_link->set_blockList(QJsonObject {
        { QStringLiteral("isWhite"), isWhite },
        { QStringLiteral("sites"), QJsonArray::fromStringList(validValues()) },
    });
}

QVariantMap HsSiteListModel::importFile(const QUrl& file)
{
    HsSiteListFile::Reading reading;
    QString error;
    if (!HsSiteListFile::readFile(file.toLocalFile(), texts(), &reading, &error))
        return { { QStringLiteral("ok"), false }, { QStringLiteral("error"), error } };
    // An empty insertion must not be announced: with 5 rows the range would be 5 to 4, whereas 3
    // new sites give 5 to 7.
    if (!reading.sites.isEmpty()) {
        beginInsertRows(QModelIndex(), count(), count() + int(reading.sites.size()) - 1);
        // Summed locally so that invalidCountChanged is not emitted for every imported row.
        int invalid = m_invalidCount;
        for (const QString& site : std::as_const(reading.sites)) {
            m_rows.append(rowOf(site));
            invalid += isInvalid(site);
        }
        endInsertRows();
        emit countChanged(count());
        setInvalidCount(invalid);
    }
    QStringList skipped;
    for (const HsSiteListFile::Skipped& line : std::as_const(reading.skipped))
        skipped.append(HsSiteListFile::skippedText(line));
    return {
        { QStringLiteral("ok"), true },
        { QStringLiteral("added"), int(reading.sites.size()) },
        { QStringLiteral("skipped"), skipped },
        { QStringLiteral("summary"), HsSiteListFile::summary(int(reading.sites.size()), int(skipped.size())) },
    };
}

QVariantMap HsSiteListModel::exportFile(const QUrl& file) const
{
    const QStringList sites = validValues();
    QString error;
    HsSiteListFile::writeFile(file.toLocalFile(), sites, &error);
    return { { QStringLiteral("error"), error }, { QStringLiteral("count"), int(sites.size()) } };
}

int HsSiteListModel::pasteRows(int row, const QString& text)
{
    if (row < 0 || row >= count())
        return 0;
    // The row being replaced is left out of the listed texts, so pasting its own address over it
    // does not count as a duplicate.
    const HsSiteListFile::Reading reading = HsSiteListFile::read(text, texts(row));
    QStringList rows = reading.sites;
    for (const HsSiteListFile::Skipped& line : std::as_const(reading.skipped))
        rows.append(line.text);
    // When nothing was read, value(0) is an empty string: the row is emptied but stays, hence the
    // minimum of 1 returned below.
    setValue(row, rows.value(0));
    // Three entries pasted at row 2 fill row 2, then go in at 3 and 4, ahead of the old row 3.
    for (int i = 1; i < rows.size(); ++i)
        insert(row + i, rows.at(i));
    return int(qMax<qsizetype>(rows.size(), 1));
}
