// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class HsServerLink;

// The rows of the site list page: the addresses being edited, one role "value" each, and how
// many of them break the address rule. What the page does with the whole list (load it from the
// server link, keep the valid rows once each, save, import, export, paste several lines) is done
// here rather than in the scene, so that a list of a hundred thousand sites opens and saves at
// once; the scene only ever sees the rows it draws.
class HsSiteListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Rows that hold text and break the address rule; empty rows never count.
    Q_PROPERTY(int invalidCount READ invalidCount NOTIFY invalidCountChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1 };

    explicit HsSiteListModel(HsServerLink* link, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    int invalidCount() const { return m_invalidCount; }

    // The rows of the server link's block list, in order. Returns the list's "isWhite", or
    // nothing (undefined in the scene) when the list has none.
    Q_INVOKABLE QVariant load();
    // Empty for a row that does not exist.
    Q_INVOKABLE QString value(int row) const;
    // Whether the row's text changed: false for a row that does not exist or the same text.
    Q_INVOKABLE bool setValue(int row, const QString& text);
    // At `row`, or after the last row when `row` is beyond it.
    Q_INVOKABLE void insert(int row, const QString& text);
    // The text the row held; empty for a row that does not exist.
    Q_INVOKABLE QString remove(int row);
    // The rows that pass the rule, each text once where it first stands.
    Q_INVOKABLE QStringList validValues() const;
    // Gives the server link those rows as its block list, with the white-list flag.
    Q_INVOKABLE void save(bool isWhite);

    // After the rows, the entries of a file that are not listed yet: {"ok": false, "error"}, or
    // {"ok": true, "added", "summary", "skipped" (each line's text in the user's language)}.
    Q_INVOKABLE QVariantMap importFile(const QUrl& file);
    // The rows Save keeps, one per line: {"error" (empty when written), "count"}.
    Q_INVOKABLE QVariantMap exportFile(const QUrl& file) const;
    // Several lines pasted into a row: in its place and after it, the entries they hold (read as
    // an import reads them, without those listed in other rows), then the lines that are no
    // address, as typed. Returns the rows that took the place of the one.
    Q_INVOKABLE int pasteRows(int row, const QString& text);

    static bool isInvalid(const QString& text);

signals:
    void countChanged(int count);
    void invalidCountChanged(int invalidCount);
    // The server link's block list changed. Carries nothing: the scene need not be handed the list.
    void blockListChanged();

private:
    struct Row {
        QString text;
        bool valid = false;
    };
    static Row rowOf(const QString& text);
    QStringList texts(int except = -1) const;
    void setInvalidCount(int invalidCount);

    HsServerLink* m_link;
    QList<Row> m_rows;
    int m_invalidCount = 0;
};
