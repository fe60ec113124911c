// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsbrowsercoverage.h"
#include "hsbrowsertable.h"
#include "hsobjectlistmodelbase.h"
#include "hssystemlayer.h"

#include <QObject>

class HsBrowser;
template <typename T> class HsObjectListModel;

// Finds out which browsers are installed and whether the program's extension is there: in their
// default profile, for every profile (put there by a package), or installed by force by the
// system's policies (strict mode); a browser with an extension connected now has it too.
class HsExtensionManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(HsObjectListModelBase* browserModel READ browserModel CONSTANT)
    // Which of these browsers a running block reaches.
    Q_PROPERTY(HsBrowserCoverage* coverage READ coverage CONSTANT)
    // A browser's policy installs the extension by force.
    Q_PROPERTY(bool strictMode READ strictMode NOTIFY strictModeChanged)
    // Strict mode's system layer: the listed sites blocked in the hosts file.
    Q_PROPERTY(HsSystemLayer* systemLayer READ systemLayer CONSTANT)

public:
    // The platform's browsers.
    explicit HsExtensionManager(QObject* parent = nullptr);
    // The given browsers, in this order.
    HsExtensionManager(const QList<HsBrowserEntry>& browsers, QObject* parent);

    HsObjectListModelBase* browserModel() const;
    HsBrowserCoverage* coverage() const { return m_coverage; }
    bool strictMode() const { return m_strictMode; }
    HsSystemLayer* systemLayer() const { return m_systemLayer; }

    Q_INVOKABLE void checkInstalled();

    // The Chromium rules: the extension's folder inside one of the profile extension folders.
    static bool hasChromiumExtension(const QStringList& extensionFolders);
    // The Firefox rules: the extension package in a "*.default*" profile of one of the profiles
    // folders.
    static bool hasFirefoxExtension(const QStringList& profileFolders);

signals:
    void strictModeChanged(bool strictMode);

private:
    void check(HsBrowser* browser);

    HsObjectListModel<HsBrowser>* m_model = nullptr;
    HsBrowserCoverage* m_coverage = nullptr;
    HsSystemLayer* m_systemLayer = nullptr;
    bool m_strictMode = false;
};
