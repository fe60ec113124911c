// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconfig.h"
#include "hsscenecapture.h"
#include "hssceneserver.h"
#include "hssceneservices.h"
#include "hsservices.h"
#include "hsthrowawayhome.h"
#include "scenetool.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QJSValue>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Tests the condition before the deadline, so it is checked at least once, and a condition that
// comes true during the last wait still counts. The pauses run an event loop, without which the
// QML scenes and the server link could make no progress.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        HsSceneCapture::wait(20);
    }
    return true;
}

// Held until a theme and language pass ends, because the size of the contact sheet depends on how
// many pictures there are.
struct Picture {
    QString name;
    QImage image;
};

// All pictures of one theme and language side by side, each under its name.
QImage contactSheet(const QList<Picture>& pictures)
{
    const int columns = 6;
    const int cellWidth = 380;
    const int cellHeight = 400;
    // Rounds up, so that a partly filled last row gets its space: 13 pictures give (13 + 5) / 6 =
    // 3 rows.
    const int rows = (pictures.size() + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_RGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < pictures.size(); ++i) {
        // Fills row by row: picture 8 lands in column 2 of row 1, at (760, 400).
        const QPoint cell((i % columns) * cellWidth, (i / columns) * cellHeight);
        painter.drawText(cell + QPoint(8, 18), pictures[i].name);
        QImage image = pictures[i].image;
        // Leaves 8 pixels on either side, so 364 remain: a picture of 728 by 600 shrinks to 364 by
        // 300, while one that is narrow enough keeps its size.
        if (image.width() > cellWidth - 16)
            image = image.scaledToWidth(cellWidth - 16, Qt::SmoothTransformation);
        painter.drawImage(cell + QPoint(8, 26), image);
    }
    return sheet;
}

} // namespace

// Draws every state of the main window, its dialogs and the settings window (the list in
// Scenes.qml) in both themes and both languages, each into <scene>-<theme>-<language>.png, plus
// one contact sheet per theme and language.
int main(int argc, char* argv[])
{
    // The settings service writes theme and language into its settings file, and the browser
    // detector looks into the home folder: keep both away from the user's own.
    const HsThrowawayHome home;
    if (!home.isValid())
        return 1;

    // A widgets application, as the program is: the tray icon needs one.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the pictures go (default: here)."));
    const QCommandLineOption only(QStringLiteral("only"),
        QStringLiteral("Draw only the scenes whose names contain <text> (or any of the texts given)."),
        QStringLiteral("text"));
    const QCommandLineOption themeOption(
        QStringLiteral("theme"), QStringLiteral("Draw only in this theme: light or night."), QStringLiteral("theme"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
        QStringLiteral("Draw only in this language: en or ru."), QStringLiteral("language"));
    parser.addOptions({ only, themeOption, languageOption });
    // Ends the program by itself on --help or an unknown option, so the code below sees only
    // options that parsed.
    parser.process(app);
    const QString outputFolder = parser.positionalArguments().value(0, QDir::currentPath());
    QDir().mkpath(outputFolder);

    // The pointer rests in a corner no window reaches, so that no control shows as hovered.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen, screen->geometry().bottomRight());

    // Declared before the engine and so destroyed after it: the objects behind the context
    // properties outlive the QML that binds to them.
    HsSceneServices services;
    HsConfig* config = services.services()->config();
    QQmlApplicationEngine engine;
    // The context properties have to be in place before the first load(), since bindings look them
    // up as soon as the QML objects are created.
    services.publish(&engine);
    SceneTool tool(&engine);
    engine.rootContext()->setContextProperty(QStringLiteral("sceneTool"), &tool);
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    engine.load(QUrl(QStringLiteral("qrc:/render-screens/Scenes.qml")));
    // A file that fails to load adds no root object, so the count shows whether both are there.
    // They stand in load order, which is what the indexes 0 and 1 below rely on.
    if (engine.rootObjects().size() != 2)
        return 1;
    auto* mainWindow = qobject_cast<QQuickWindow*>(engine.rootObjects().at(0));
    QObject* scenes = engine.rootObjects().at(1);
    // The window loads its layers after its first frame.
    if (!waitFor([&] { return tool.find(QStringLiteral("homeView")) != nullptr; })) {
        QTextStream(stderr) << "render-screens: the main window's layers did not load" << Qt::endl;
        return 1;
    }
    QJSValue sceneObject = engine.toScriptValue(scenes);
    const QJSValue list = sceneObject.property(QStringLiteral("list"));
    const int count = list.property(QStringLiteral("length")).toInt();

    QTextStream out(stdout);
    const struct {
        int nightMode;
        const char* name;
    } themes[] = { { 0, "light" }, { 1, "night" } };
    const struct {
        int localeIndex;
        const char* name;
    } languages[] = { { 0, "en" }, { 1, "ru" } };
    // Counts the scenes that were skipped or had no window. Those let the run go on, whereas a
    // lost server link or a file that cannot be written ends it at once.
    int failures = 0;
    const QStringList onlyTexts = parser.values(only);
    const auto wanted = [&](const QString& name) {
        // Without --only every scene is wanted. The option may be repeated, one matching text is
        // enough, and case matters.
        return onlyTexts.isEmpty() || std::any_of(onlyTexts.begin(), onlyTexts.end(), [&](const QString& text) {
            return name.contains(text);
        });
    };
    for (const auto& theme : themes) {
        if (parser.isSet(themeOption) && parser.value(themeOption) != QLatin1String(theme.name))
            continue;
        for (const auto& language : languages) {
            if (parser.isSet(languageOption) && parser.value(languageOption) != QLatin1String(language.name))
                continue;
            // Set once per pass, before its first scene. The process-wide settings keep both
            // values until the next pass changes them.
            config->set_nightMode(theme.nightMode);
            config->set_localeIndex(language.localeIndex);
            QList<Picture> pictures;
            for (int i = 0; i < count; ++i) {
                QJSValue scene = list.property(quint32(i));
                const QString name = scene.property(QStringLiteral("name")).toString();
                if (!wanted(name))
                    continue;
                // Server and link come before the reset, so that a scene starts connected even if
                // the one before it dropped the link.
                services.server()->start();
                if (!services.waitUntilConnected()) {
                    out << name << ": the server link did not come up" << Qt::endl;
                    return 1;
                }
                sceneObject.property(QStringLiteral("reset")).call();
                // A timeout here is only reported: the scene is still prepared and drawn.
                if (!waitFor([&] { return sceneObject.property(QStringLiteral("resetDone")).call().toBool(); }))
                    out << name << ": the common state did not arrive" << Qt::endl;

                scene.property(QStringLiteral("prepare")).call();
                // Then the scene's further steps: each waits for its condition, then runs its
                // function.
                const std::pair<const char*, const char*> steps[] = { { "ready", "then" }, { "entered", "act" } };
                // The break below leaves only the loop over the steps, so this flag carries the
                // result out to the loop over the scenes.
                bool skipped = false;
                for (const auto& [condition, action] : steps) {
                    // All four properties are optional. A missing one reads as undefined, which is
                    // not callable, so its wait or call falls away: a scene with only "prepare"
                    // goes straight to its picture. With all of them the order is prepare, ready,
                    // then, entered, act.
                    const QJSValue holds = scene.property(QLatin1String(condition));
                    if (holds.isCallable() && !waitFor([&] { return holds.call().toBool(); })) {
                        out << name << ": " << condition << " never held, skipped" << Qt::endl;
                        skipped = true;
                        break;
                    }
                    const QJSValue run = scene.property(QLatin1String(action));
                    if (run.isCallable())
                        run.call();
                }
                if (skipped) {
                    ++failures;
                    continue;
                }

                const QJSValue windowValue = scene.property(QStringLiteral("window"));
                const QString windowName = windowValue.toString();
                // "window" takes three forms: a function is called and returns the window, an
                // absent property means the main window, and anything else is read as an object
                // name for find(). The cast turns an object that is not a window into null, which
                // is handled below.
                QQuickWindow* window = windowValue.isCallable()
                    ? qobject_cast<QQuickWindow*>(windowValue.call().toQObject())
                    : windowValue.isUndefined() ? mainWindow
                                                : qobject_cast<QQuickWindow*>(tool.find(windowName));
                if (!window) {
                    out << name << ": no window " << windowName << Qt::endl;
                    ++failures;
                    continue;
                }
                // With an animation that never rests, the last frame grabbed is taken after about
                // 2.5 seconds.
                const QImage picture = HsSceneCapture::grabSettled(window, 2500);
                // Filling all three places in one call keeps a "%2" inside a scene name from being
                // replaced. A scene called "about" becomes about-night-ru.png.
                const QString file
                    = QStringLiteral("%1-%2-%3.png").arg(name, QLatin1String(theme.name), QLatin1String(language.name));
                const QString path = QDir(outputFolder).filePath(file);
                if (!picture.save(path)) {
                    out << path << ": could not be written" << Qt::endl;
                    return 1;
                }
                out << path << Qt::endl;
                pictures << Picture { name, picture };
            }
            const QString sheetPath = QDir(outputFolder)
                                          .filePath(QStringLiteral("sheet-%1-%2.png")
                                                        .arg(QLatin1String(theme.name), QLatin1String(language.name)));
            // When --only matches no scene there are no pictures, and a sheet of zero rows would
            // be a null image.
            if (!pictures.isEmpty() && contactSheet(pictures).save(sheetPath))
                out << sheetPath << Qt::endl;
        }
    }
    // One skipped scene is enough for a failing exit code, even though the other pictures were
    // written.
    return failures ? 1 : 0;
}
