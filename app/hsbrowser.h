/*
 * Exposes one browser's state as Qt properties, so that QML bindings follow it through the NOTIFY
 * signals. The constructor supplies the name, the candidate paths, the extension folders and the
 * store address. HsExtensionManager::check later fills in the path and the two flags through the
 * setters.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One desktop browser: where it may be installed, where its profile keeps extensions, and
// whether it and the program's extension were found by the last check.
class HsBrowser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(QStringList pathList READ pathList WRITE set_pathList NOTIFY pathListChanged)
    Q_PROPERTY(QStringList extensionsPathList READ extensionsPathList WRITE set_extensionsPathList NOTIFY
            extensionsPathListChanged)
    Q_PROPERTY(bool installed READ installed WRITE set_installed NOTIFY installedChanged)
    Q_PROPERTY(
        bool extensionInstalled READ extensionInstalled WRITE set_extensionInstalled NOTIFY extensionInstalledChanged)

public:
    HsBrowser(const QString& name, const QStringList& pathList, const QStringList& extensionsPathList,
        const QString& storeUrl, QObject* parent = nullptr);

    QString name() const { return m_name; }
    QString path() const { return m_path; }
    QStringList pathList() const { return m_pathList; }
    QStringList extensionsPathList() const { return m_extensionsPathList; }
    bool installed() const { return m_installed; }
    bool extensionInstalled() const { return m_extensionInstalled; }
    QString storeUrl() const { return m_storeUrl; }

    // Opens the extension's store page in this very browser.
    Q_INVOKABLE void openExtensionLink();

public slots:
    // The setters return true when the value changed and its signal was emitted, false when it was
    // already set.
    bool set_name(const QString& name);
    bool set_path(const QString& path);
    bool set_pathList(const QStringList& pathList);
    bool set_extensionsPathList(const QStringList& extensionsPathList);
    bool set_installed(bool installed);
    bool set_extensionInstalled(bool extensionInstalled);

signals:
    void nameChanged(QString name);
    void pathChanged(QString path);
    void pathListChanged(QStringList pathList);
    void extensionsPathListChanged(QStringList extensionsPathList);
    void installedChanged(bool installed);
    void extensionInstalledChanged(bool extensionInstalled);

private:
    QString m_name;
    // Empty until the first check. Afterwards it may name a candidate that does not exist, so test
    // m_installed, not this string, to learn whether the browser is there.
    QString m_path;
    QStringList m_pathList;
    // For Firefox these are folders that hold profiles, for the others folders that hold
    // extensions. Entries end in a slash, because names are appended to them directly.
    QStringList m_extensionsPathList;
    bool m_installed = false;
    bool m_extensionInstalled = false;
    QString m_storeUrl;
};
