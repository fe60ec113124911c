// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

// One schedule interval: seconds after local midnight and the weekday digits
// ("1" Monday ... "7" Sunday) on which it applies.
class HsInterval : public QObject {
    Q_OBJECT
    Q_PROPERTY(int start READ start WRITE set_start NOTIFY startChanged)
    Q_PROPERTY(int end READ end WRITE set_end NOTIFY endChanged)
    Q_PROPERTY(QString days READ days WRITE set_days NOTIFY daysChanged)

public:
    // 12:00 to 24:00 on no day.
    explicit HsInterval(QObject* parent = nullptr);
    // From the JSON form (HsProtocol's interval keys); anything missing or of the wrong type
    // reads as 0 or "".
    HsInterval(const QJsonValue& value, QObject* parent);
    HsInterval(int start, int end, const QString& days, QObject* parent = nullptr);

    // A parentless copy.
    HsInterval* clone() const;
    // {"days", "end", "start"}
    QJsonValue toJson() const;

    int start() const { return m_start; }
    int end() const { return m_end; }
    QString days() const { return m_days; }

public slots:
    bool set_start(int start);
    bool set_end(int end);
    bool set_days(const QString& days);

signals:
    void startChanged(int start);
    void endChanged(int end);
    void daysChanged(QString days);

private:
    int m_start = 43200;
    int m_end = 86400;
    QString m_days;
};
