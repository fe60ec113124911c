// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconfig.h"
#include "hsscenecapture.h"
#include "hsservices.h"
#include "hsthrowawayhome.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QTextStream>
#include <QUrl>

// Renders the control sheet in the light theme and in night mode, each into a PNG file.
int main(int argc, char* argv[])
{
    // The settings service writes the theme into its settings file.
    const HsThrowawayHome home;
    if (!home.isValid())
        return 1;

    QGuiApplication app(argc, argv);
    const QString outputFolder = app.arguments().size() > 1 ? app.arguments().at(1) : QDir::currentPath();
    QDir().mkpath(outputFolder);

    HsConfig* config = HsConfig::instance();
    QQuickView view;
    // The controls reach HsUtils and HsConfig, process-wide, as singletons of the module.
    HsServices::registerTypes();
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl(QStringLiteral("qrc:/render-controls/sheet.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();

    QTextStream out(stdout);
    const struct {
        int nightMode;
        const char* name;
    } themes[] = { { 0, "controls-light.png" }, { 1, "controls-night.png" } };
    for (const auto& theme : themes) {
        config->set_nightMode(theme.nightMode);
        // Images load, the open list and the tool tip appear and fade in, the theme cross-fades.
        const QImage sheet = HsSceneCapture::grabSettled(&view);
        const QString path = QDir(outputFolder).filePath(QString::fromLatin1(theme.name));
        if (!sheet.save(path))
            return 1;
        out << path << Qt::endl;
    }
    return 0;
}
