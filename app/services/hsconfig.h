// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <limits>
#include <memory>

class HsAutostart;
class QTranslator;
class HsReleaseCheck;

// The user's preferences (the settings file "hushwell.ini" in the data folder) and the build
// facts. One per process; every change is written back at once by the change handlers.
class HsConfig : public QObject {
    Q_OBJECT
    Q_PROPERTY(int nightMode READ nightMode WRITE set_nightMode NOTIFY nightModeChanged)
    Q_PROPERTY(int localeIndex READ localeIndex WRITE set_localeIndex NOTIFY localeIndexChanged)
    Q_PROPERTY(bool autostart READ autostart WRITE set_autostart NOTIFY autostartChanged)
    Q_PROPERTY(
        bool showNotifications READ showNotifications WRITE set_showNotifications NOTIFY showNotificationsChanged)
    Q_PROPERTY(QString noUpdateVersion READ noUpdateVersion WRITE set_noUpdateVersion NOTIFY noUpdateVersionChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString appVersionYear READ appVersionYear CONSTANT)
    Q_PROPERTY(QString appCommit READ appCommit CONSTANT)
    Q_PROPERTY(bool isWindows READ isWindows CONSTANT)
    Q_PROPERTY(bool isDebug READ isDebug CONSTANT)

public:
    // What a stored whole number outside its key's limits reads as: the nearer limit, or the default.
    enum class OutOfRange { Nearest, Default };
    // One key of the settings file: its name there, what it reads as until a value is stored,
    // and for a whole number the values it may hold.
    struct Key {
        QLatin1String name;
        QVariant defaultValue;
        int minimum = std::numeric_limits<int>::min();
        int maximum = std::numeric_limits<int>::max();
        OutOfRange outOfRange = OutOfRange::Nearest;

        bool allows(int value) const { return value >= minimum && value <= maximum; }
    };

    // The settings file's schema (the table in hsconfig.cpp).
    static const Key nightModeKey;
    // 0 English, 1 Russian; with none stored, the system's language decides.
    static const Key languageKey;
    static const Key notificationsKey;
    // The version whose update the person declined.
    static const Key noUpdateVersionKey;
    static const Key pomodoroDurationKey;
    static const Key pomodoroShortBreakKey;
    static const Key pomodoroLongBreakKey;
    static const Key pomodoroDailyCountKey;
    static const Key pomodoroCycleCountKey;
    static const Key historyKeptDaysKey;
    static const Key historyRecordAttemptsKey;

    // `value` within the key's limits, as a stored one reads.
    static int bounded(const Key& key, int value);

    // The program's one instance, created on first use and never destroyed.
    static HsConfig* instance();
    // Reads the settings file; the program uses instance(), tests build their own.
    explicit HsConfig(QObject* parent = nullptr);
    ~HsConfig() override;

    int nightMode() const { return m_nightMode; }
    int localeIndex() const { return m_localeIndex; }
    bool autostart() const { return m_autostart; }
    bool showNotifications() const { return m_showNotifications; }
    QString noUpdateVersion() const { return m_noUpdateVersion; }
    QString appVersion() const;
    QString appVersionYear() const;
    QString appCommit() const;
    bool isWindows() const;
    bool isDebug() const;

    // One key of the settings file; each call opens the file afresh, a write is on disk on return.
    // While something other than a regular file of at most maxSettingsBytes stands at the path,
    // reads give the default and writes leave it alone.
    QVariant readValue(const QString& key, const QVariant& defaultValue) const;
    void writeValue(const QString& key, const QVariant& value) const;
    // The same by the schema: its default, and a whole number within its limits.
    QVariant read(const Key& key) const;
    void write(const Key& key, const QVariant& value) const;

    // Far more than the few keys ever take; a larger file is not ours to parse.
    static constexpr qint64 maxSettingsBytes = 1024 * 1024;
    static QString settingsFilePath();
    static QUrl updateUrl();
    // The product's page on the maker's web site in the current language.
    Q_INVOKABLE QString productPageUrl() const;

public slots:
    bool set_nightMode(int nightMode);
    bool set_localeIndex(int localeIndex);
    bool set_autostart(bool autostart);
    bool set_showNotifications(bool showNotifications);
    bool set_noUpdateVersion(const QString& noUpdateVersion);

    void checkForUpdate();

signals:
    void nightModeChanged(int nightMode);
    void localeIndexChanged(int localeIndex);
    void autostartChanged(bool autostart);
    void showNotificationsChanged(bool showNotifications);
    void noUpdateVersionChanged(QString noUpdateVersion);
    void translated();
    void newVersion(QString version);

private:
    // Nothing at the path (the defaults, and a file made at the first change), or a regular file
    // small enough to read: QSettings reads whatever it is given whole, and waits on a FIFO for a
    // writer that never comes. `reason` says what stands there instead.
    static bool settingsFileUsable(QString* reason = nullptr);
    void applyLanguage();
    void onAutostartChanged(bool on);

    int m_nightMode = 0;
    int m_localeIndex = 0;
    bool m_autostart = false;
    bool m_showNotifications = true;
    QString m_noUpdateVersion;
    std::unique_ptr<HsAutostart> m_autostartEntry;
    HsReleaseCheck* m_releaseCheck = nullptr;
    QTranslator* m_qtTranslator = nullptr;
    QTranslator* m_appTranslator = nullptr;
};
