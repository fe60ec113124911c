#pragma once

#include "hsbrowsercoverage.h"
#include "hsbrowsertable.h"
#include "qqmlobjectlistmodelbase.h"

#include <QObject>

class HsBrowser;
template <typename T> class QQmlObjectListModel;

// Finds out which browsers are installed and whether the program's extension is in their
// default profile, by looking at files only.
class HsExtensionManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlObjectListModelBase* browserModel READ browserModel CONSTANT)
    // Which of these browsers a running block reaches.
    Q_PROPERTY(HsBrowserCoverage* coverage READ coverage CONSTANT)

public:
    // The platform's browsers.
    explicit HsExtensionManager(QObject* parent = nullptr);
    // The given browsers, in this order.
    HsExtensionManager(const QList<HsBrowserEntry>& browsers, QObject* parent);

    QQmlObjectListModelBase* browserModel() const;
    HsBrowserCoverage* coverage() const { return m_coverage; }

    Q_INVOKABLE void checkInstalled();

    // The Chromium rules: the extension's folder inside one of the profile extension folders.
    static bool hasChromiumExtension(const QStringList& extensionFolders);
    // The Firefox rules: the extension package in a "*.default*" profile of one of the profiles
    // folders.
    static bool hasFirefoxExtension(const QStringList& profileFolders);

private:
    void check(HsBrowser* browser);

    QQmlObjectListModel<HsBrowser>* m_model = nullptr;
    HsBrowserCoverage* m_coverage = nullptr;
};
