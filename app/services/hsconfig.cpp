// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconfig.h"

#include "hsautostart.h"
#include "hsbuildinfo.h"
#include "hsconstants.h"
#include "hsprivatefiles.h"
#include "hsproperty.h"
#include "hsreleasecheck.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <algorithm>

// These names and values are what every hushwell.ini holds.
// The night mode keeps the key that earlier versions wrote.
const HsConfig::Key HsConfig::nightModeKey { QLatin1String("darkMode"), false };
// The system's language, where none is stored, comes from the constructor.
const HsConfig::Key HsConfig::languageKey { QLatin1String("language"), QVariant() };
const HsConfig::Key HsConfig::notificationsKey { QLatin1String("notifications"), true };
const HsConfig::Key HsConfig::noUpdateVersionKey { QLatin1String("noUpdateVersion"), QStringLiteral("0.0.0") };
// Minutes of work and of the breaks, and work periods per day and per round (which divides their
// number: never below 1).
const HsConfig::Key HsConfig::pomodoroDurationKey { QLatin1String("pomodoro/duration"), 25 };
const HsConfig::Key HsConfig::pomodoroShortBreakKey { QLatin1String("pomodoro/shortBreak"), 5 };
const HsConfig::Key HsConfig::pomodoroLongBreakKey { QLatin1String("pomodoro/longBreak"), 30 };
const HsConfig::Key HsConfig::pomodoroDailyCountKey { QLatin1String("pomodoro/dailyCount"), 16 };
const HsConfig::Key HsConfig::pomodoroCycleCountKey { QLatin1String("pomodoro/cycleCount"), 4, 1 };
// Days of history the server keeps, a day up to a hundred years, and whether it records attempts.
const HsConfig::Key HsConfig::historyKeptDaysKey { QLatin1String("history/keptDays"), 365, 1, 36500,
    OutOfRange::Default };
const HsConfig::Key HsConfig::historyRecordAttemptsKey { QLatin1String("history/recordAttempts"), true };

HsConfig* HsConfig::instance()
{
    // Never destroyed: the scenes may reach it until the process ends.
    static HsConfig* config = new HsConfig;
    return config;
}

HsConfig::HsConfig(QObject* parent)
    : QObject(parent)
    , m_autostartEntry(HsAutostart::create(HsConstants::applicationName))
{
    QString reason;
    if (!settingsFileUsable(&reason))
        qDebug() << QStringLiteral("Settings file %1 was not read (%2); starting with the default settings, which "
                                   "are not saved while it stands there")
                        .arg(settingsFilePath(), reason);
    m_nightMode = read(nightModeKey).toBool() ? 1 : 0;
    m_autostart = m_autostartEntry->exists();
    m_showNotifications = read(notificationsKey).toBool();
    m_noUpdateVersion = read(noUpdateVersionKey).toString();

    m_releaseCheck = new HsReleaseCheck(this);
    m_qtTranslator = new QTranslator(this);
    m_appTranslator = new QTranslator(this);

    const int systemDefault = QLocale::system().language() == QLocale::Russian ? 1 : 0;
    m_localeIndex = readValue(languageKey.name, systemDefault).toInt();

    connect(this, &HsConfig::nightModeChanged, this, [this](int nightMode) { write(nightModeKey, nightMode); });
    connect(this, &HsConfig::localeIndexChanged, this, [this](int localeIndex) {
        applyLanguage();
        write(languageKey, localeIndex);
    });
    connect(this, &HsConfig::autostartChanged, this, &HsConfig::onAutostartChanged);
    connect(this, &HsConfig::showNotificationsChanged, this, [this](bool show) { write(notificationsKey, show); });
    connect(this, &HsConfig::noUpdateVersionChanged, this,
        [this](const QString& version) { write(noUpdateVersionKey, version); });
    connect(m_releaseCheck, &HsReleaseCheck::haveUpdate, this, &HsConfig::newVersion);

    applyLanguage();
}

HsConfig::~HsConfig() = default;

QString HsConfig::appVersion() const
{
    return QStringLiteral(HS_APP_VERSION);
}

QString HsConfig::appVersionYear() const
{
    return QStringLiteral(HS_APP_YEAR);
}

QString HsConfig::appCommit() const
{
    return QStringLiteral(HS_APP_COMMIT);
}

bool HsConfig::isWindows() const
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool HsConfig::isDebug() const
{
    return HS_IS_DEBUG;
}

QString HsConfig::settingsFilePath()
{
    return HsConstants::dataFolder() + QStringLiteral("hushwell.ini");
}

QUrl HsConfig::updateUrl()
{
    return QUrl(QStringLiteral("https://" HS_UPDATE_HOST "/hushwell/version.txt"));
}

QString HsConfig::productPageUrl() const
{
    // The English page lies in the folder en/; the Russian one at the site's root.
    QString site = QStringLiteral(HS_SITE_URL);
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    // Index 1 is Russian; any other value gives the English page, the same split as in
    // applyLanguage.
    const QString folder = m_localeIndex == 1 ? QString() : QStringLiteral("en/");
    return site + folder + HsConstants::applicationName.toLower();
}

bool HsConfig::settingsFileUsable(QString* reason)
{
    // Through a link to its target, as QSettings opens it.
    const QFileInfo file(settingsFilePath());
    if (!file.exists())
        return true;
    QString why;
    if (file.isDir())
        why = QStringLiteral("a folder");
    else if (!file.isFile())
        why = QStringLiteral("not a regular file");
    else if (file.size() > maxSettingsBytes)
        why = QStringLiteral("%1 bytes, more than %2").arg(file.size()).arg(maxSettingsBytes);
    else
        return true;
    if (reason)
        *reason = why;
    return false;
}

QVariant HsConfig::readValue(const QString& key, const QVariant& defaultValue) const
{
    if (!settingsFileUsable())
        return defaultValue;
    return QSettings(settingsFilePath(), QSettings::IniFormat).value(key, defaultValue);
}

void HsConfig::writeValue(const QString& key, const QVariant& value) const
{
    // Whatever stands in the file's place is left as it is: a rewrite would read it first.
    if (!settingsFileUsable())
        return;
    // The user's own: made private before anything is written, since a rewrite keeps the file's mode.
    const QString path = settingsFilePath();
    HsPrivateFiles::makeFolder(HsConstants::dataFolder());
    if (!QFile::exists(path))
        QFile(path).open(QIODevice::WriteOnly, HsPrivateFiles::fileMode);
    HsPrivateFiles::makePrivate(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

int HsConfig::bounded(const Key& key, int value)
{
    if (key.allows(value))
        return value;
    if (key.outOfRange == OutOfRange::Default)
        return key.defaultValue.toInt();
    return std::clamp(value, key.minimum, key.maximum);
}

QVariant HsConfig::read(const Key& key) const
{
    const QVariant value = readValue(key.name, key.defaultValue);
    if (key.defaultValue.typeId() == QMetaType::Int)
        return bounded(key, value.toInt());
    return value;
}

void HsConfig::write(const Key& key, const QVariant& value) const
{
    writeValue(key.name, value);
}

bool HsConfig::set_nightMode(int nightMode)
{
    return HsProperty::set(this, m_nightMode, nightMode, &HsConfig::nightModeChanged);
}

bool HsConfig::set_localeIndex(int localeIndex)
{
    return HsProperty::set(this, m_localeIndex, localeIndex, &HsConfig::localeIndexChanged);
}

bool HsConfig::set_autostart(bool autostart)
{
    return HsProperty::set(this, m_autostart, autostart, &HsConfig::autostartChanged);
}

bool HsConfig::set_showNotifications(bool showNotifications)
{
    return HsProperty::set(this, m_showNotifications, showNotifications, &HsConfig::showNotificationsChanged);
}

bool HsConfig::set_noUpdateVersion(const QString& noUpdateVersion)
{
    return HsProperty::set(this, m_noUpdateVersion, noUpdateVersion, &HsConfig::noUpdateVersionChanged);
}

void HsConfig::checkForUpdate()
{
    m_releaseCheck->check(updateUrl(), appVersion());
}

void HsConfig::onAutostartChanged(bool on)
{
    if (on)
        m_autostartEntry->write(QCoreApplication::applicationFilePath());
    else
        m_autostartEntry->remove();
}

void HsConfig::applyLanguage()
{
    // The default locale is set first because the next line reads it back: index 1 gives the name
    // "ru_RU", which ends both catalogue names below.
    QLocale::setDefault(QLocale(m_localeIndex == 1 ? QLocale::Russian : QLocale::English));
    const QString name = QLocale().name();

    // Taken out before they are reloaded and installed again, so that neither is in the list
    // twice. On the first call they are not installed yet and this does nothing.
    QCoreApplication::removeTranslator(m_qtTranslator);
    QCoreApplication::removeTranslator(m_appTranslator);
    // A catalogue that fails to load leaves its translator empty; it is installed all the same.
    // Qt ships no English catalogue, so this load fails for English.
    (void)m_qtTranslator->load(QStringLiteral("qt_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!m_appTranslator->load(QStringLiteral(":/i18n/hushwell_") + name))
        qDebug() << "Translations not found for" << name;
    // Qt searches the translator installed last first, so the program's own catalogue goes before
    // Qt's.
    QCoreApplication::installTranslator(m_qtTranslator);
    QCoreApplication::installTranslator(m_appTranslator);

    // Comes last, so that a listener that fetches its texts again gets the new language.
    emit translated();
}
