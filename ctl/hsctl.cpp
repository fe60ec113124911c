// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsctl.h"

#include "hsappmodeclass.h"
#include "hsclock.h"
#include "hsconstants.h"
#include "hsctlduration.h"
#include "hsctllink.h"
#include "hshistorydatabase.h"
#include "hshistoryfigures.h"
#include "hsprotocol.h"
#include "hssitelistfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTextStream>
#include <QTimer>

namespace {
// What "history" looks back over unless told, and at most.
constexpr int defaultHistoryDays = 7;
constexpr int maxHistoryDays = 366;

// The early unlock's wait, as on the GUI's block screen.
constexpr qint64 unlockWaitSeconds = 3 * 60;

// The order matters: mode() sends a word's position here to the server as the mode number, and
// modeWord() picks by position as well.
const char* const modeWords[] = { "timer", "schedule", "pomodoro" };

// Hours are not wrapped into days: 3725 gives "01:02:05" and 90000 gives "25:00:00". A time
// already past shows as zero, not as a negative number.
QString hms(qint64 seconds)
{
    seconds = qMax<qint64>(seconds, 0);
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}
} // namespace

// The names stay as they are in every language, since run() compares them with what was typed. The
// summaries are only marked for translation here; help() translates them when it prints them.
const QList<HsCtl::Command>& HsCtl::commands()
{
    // Shown by "help" in this order; a new command is one more line here.
    static const QList<Command> table {
        { "status", "[--json]", QT_TRANSLATE_NOOP("HsCtl", "the mode, the block, the sites and the extensions"),
            &HsCtl::status },
        { "block", "DURATION | until HH:MM",
            QT_TRANSLATE_NOOP("HsCtl", "start a timed block (25m, 1h30m, 90) or lengthen the running one"),
            &HsCtl::block },
        { "mode", "timer|schedule|pomodoro", QT_TRANSLATE_NOOP("HsCtl", "choose the mode while no block runs"),
            &HsCtl::mode },
        { "sites", "list | add SITE... | remove SITE... | import [--replace] FILE | export [FILE|-]",
            QT_TRANSLATE_NOOP("HsCtl", "show or change the site list"), &HsCtl::sites },
        { "unlock", "", QT_TRANSLATE_NOOP("HsCtl", "end the block early, after a three-minute wait"), &HsCtl::unlock },
        { "history", "[--json] [--days N]",
            QT_TRANSLATE_NOOP(
                "HsCtl", "focus time, blocked attempts and early unlocks of the last days (7 unless told)"),
            &HsCtl::history },
        { "help", "", QT_TRANSLATE_NOOP("HsCtl", "show this help"), &HsCtl::help },
    };
    return table;
}

// The streams belong to the caller and must outlive this object. The link is a child of this
// object, so QObject deletes it.
HsCtl::HsCtl(QTextStream& out, QTextStream& err, QTextStream& in, bool terminal, QObject* parent)
    : QObject(parent)
    , m_out(out)
    , m_err(err)
    , m_in(in)
    , m_terminal(terminal)
    , m_link(new HsCtlLink(HsCtlLink::defaultServerUrl(), this))
{ }

HsCtl::~HsCtl() = default;

// Returns the exit status, by the codes that help() prints. A command gets its arguments without
// its own name: "sites add a.example" calls sites() with "add" and "a.example".
int HsCtl::run(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return usage(tr("No command given."));
    const QString name = arguments.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h"))
        return help({});
    if (name == QLatin1String("--version")) {
        m_out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return Done;
    }
    for (const Command& command : commands()) {
        if (name == QLatin1String(command.name))
            return (this->*command.run)(arguments.mid(1));
    }
    return usage(tr("Unknown command: %1").arg(name));
}

// --- Messages --------------------------------------------------------------------------------

int HsCtl::help(const QStringList& arguments)
{
    if (!arguments.isEmpty())
        return usage(tr("help takes no arguments."));
    m_out << tr("Usage: hushwellctl COMMAND [ARGUMENTS]") << "\n\n";
    for (const Command& command : commands()) {
        // A command without arguments has an empty usage, which leaves a space after its name;
        // trimmed() takes it off.
        const QString synopsis = QStringLiteral("%1 %2").arg(QLatin1String(command.name), QLatin1String(command.usage));
        m_out << "  " << synopsis.trimmed() << "\n      " << tr(command.summary) << '\n';
    }
    m_out << '\n'
          << tr("Exit status: 0 done, 1 refused while a block runs, 2 bad usage or input, 3 no server reachable.")
          << '\n';
    m_out.flush();
    return Done;
}

// Problems and progress go to m_err, here and in the other methods, while m_out carries only what
// was asked for. Output sent to a file or a pipe thus stays free of messages.
int HsCtl::usage(const QString& problem)
{
    m_err << problem << '\n' << tr("Run \"hushwellctl help\" for the commands.") << '\n';
    m_err.flush();
    return BadUsage;
}

// Call this only while blocking() holds: the text names the block's end, and an unblock time of 0
// would be printed as a moment in 1970.
int HsCtl::refuse(const QString& reason)
{
    m_err << tr("A block runs until %1.").arg(endText(m_link->unblockTime())) << ' ' << reason << '\n';
    m_err.flush();
    return Refused;
}

// For a link that fails after connectToServer() has succeeded. Both cases end with the same exit
// status.
int HsCtl::lostServer()
{
    m_err << tr("The connection to hushwell-server was lost.") << '\n';
    m_err.flush();
    return NoServer;
}

// Must succeed before a command reads the link's state or sends anything. On failure the message
// is already written, so callers just return NoServer. They check their arguments first, so that
// bad usage is reported even when no server runs.
bool HsCtl::connectToServer()
{
    if (m_link->open())
        return true;
    m_err << tr("Cannot reach hushwell-server at %1. Is it running? Starting Hushwell starts it.")
                 .arg(HsCtlLink::defaultServerUrl().toString())
          << '\n';
    m_err.flush();
    return false;
}

// An unblock time of 0 means that no block runs. The answer can change with each command sent,
// which is why mode() asks a second time.
bool HsCtl::blocking() const
{
    return m_link->unblockTime() > 0;
}

// The end is reached by adding seconds to the clock's local time, so it is expressed in the same
// time zone. The date appears only when it differs from today's: a block of 40 minutes begun at
// 23:30 ends at 00:10, which would be unclear without it.
QString HsCtl::endText(qint64 unblockTime) const
{
    const QDateTime now = HsClock::current().localDateTime();
    const QDateTime end = now.addSecs(unblockTime - now.toSecsSinceEpoch());
    return end.date() == now.date() ? end.toString(QStringLiteral("HH:mm"))
                                    : end.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString HsCtl::timeLeftText(qint64 unblockTime) const
{
    return hms(unblockTime - HsClock::current().utcSecs());
}

// The translated name, for people. Scripts get modeWord(), which is the same in every language and
// is also what the mode command accepts.
QString HsCtl::modeName(int mode)
{
    switch (mode) {
    case HsAppModeClass::Schedule:
        return tr("Schedule");
    case HsAppModeClass::Pomodoro:
        return tr("Pomodoro");
    default:
        return tr("Timer");
    }
}

QString HsCtl::modeWord(int mode)
{
    // The server treats any other number as Timer (Manual).
    return QLatin1String(modeWords[mode == HsAppModeClass::Schedule ? 1 : mode == HsAppModeClass::Pomodoro ? 2 : 0]);
}

// Takes the word the extension count is keyed by. A word that is not in the table still gets a
// text, so the browser is counted in the status line and not dropped.
QString HsCtl::browserName(const QString& browser)
{
    // By the names the GUI's browser list gives them.
    for (const HsProtocol::Browser& known : HsProtocol::knownBrowsers) {
        if (known.word == browser)
            return known.listName;
    }
    return tr("another browser");
}

// --- status ----------------------------------------------------------------------------------

int HsCtl::status(const QStringList& arguments)
{
    // The whole list is compared, so "--json" with anything beside it, even a second "--json",
    // ends in the usage message.
    const bool json = arguments == QStringList { QStringLiteral("--json") };
    if (!json && !arguments.isEmpty())
        return usage(tr("status takes only --json."));
    if (!connectToServer())
        return NoServer;

    // Read once and used for both forms of output, so that "blocking", the end and the time left
    // are worked out from the same value.
    const int mode = m_link->appMode();
    const qint64 unblockTime = m_link->unblockTime();
    const QMap<QString, int> browsers = m_link->extensionBrowsers();
    if (json) {
        QJsonObject perBrowser;
        for (auto it = browsers.begin(); it != browsers.end(); ++it)
            perBrowser.insert(it.key(), it.value());
        // The mode is given as a word and as the server's number. Without a block "unblockTime"
        // and "timeLeft" are both 0, and "browsers" is an empty object when no browser is known,
        // so a script finds the same keys each time.
        const QJsonObject state {
            { QStringLiteral("mode"), modeWord(mode) },
            { QStringLiteral("appMode"), mode },
            { QStringLiteral("blocking"), unblockTime > 0 },
            { QStringLiteral("unblockTime"), unblockTime },
            { QStringLiteral("timeLeft"), qMax<qint64>(unblockTime - HsClock::current().utcSecs(), 0) },
            { QStringLiteral("sites"), int(m_link->sites().size()) },
            { QStringLiteral("whiteList"), m_link->isWhiteList() },
            { QStringLiteral("extensions"), m_link->extensionCount() },
            { QStringLiteral("browsers"), perBrowser },
        };
        m_out << QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)) << '\n';
        m_out.flush();
        return Done;
    }

    m_out << tr("Mode: %1").arg(modeName(mode)) << '\n';
    if (unblockTime > 0)
        m_out << tr("Block: until %1, %2 left").arg(endText(unblockTime), timeLeftText(unblockTime)) << '\n';
    else
        m_out << tr("Block: none") << '\n';
    const int siteCount = int(m_link->sites().size());
    m_out << (m_link->isWhiteList() ? tr("Sites: %1 (white list)") : tr("Sites: %1")).arg(siteCount) << '\n';
    if (m_link->extensionCount() == 0) {
        m_out << tr("Extensions: none connected") << '\n';
    } else {
        // The browsers go in parentheses after the total, as in "2 (another browser: 2)". With no
        // browser known the total stands alone, without empty parentheses.
        QStringList parts;
        for (auto it = browsers.begin(); it != browsers.end(); ++it)
            parts.append(QStringLiteral("%1: %2").arg(browserName(it.key())).arg(it.value()));
        const QString count = QString::number(m_link->extensionCount());
        m_out << tr("Extensions: %1")
                     .arg(parts.isEmpty()
                             ? count
                             : count + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')'))
              << '\n';
    }
    m_out.flush();
    return Done;
}

// --- block and mode --------------------------------------------------------------------------

int HsCtl::block(const QStringList& arguments)
{
    // The end is a fixed moment from here on, worked out before the server is contacted. Time
    // spent connecting does not push it back.
    const HsCtlDuration::Reading reading = HsCtlDuration::blockEnd(arguments, HsClock::current().localDateTime());
    switch (reading.error) {
    case HsCtlDuration::Error::None:
        break;
    case HsCtlDuration::Error::Form:
        return usage(tr("block takes a duration (25m, 1h30m, 90 for minutes) or until HH:MM."));
    case HsCtlDuration::Error::TooShort:
    case HsCtlDuration::Error::TooLong:
        m_err << tr("A block lasts from 1 minute to 24 hours.") << '\n';
        m_err.flush();
        return BadUsage;
    }
    if (!connectToServer())
        return NoServer;
    if (!HsProtocol::hasSites(m_link->blockList())) {
        // A block without sites blocks nothing and never ends by itself.
        m_err << tr("The site list is empty. Add sites first: hushwellctl sites add SITE") << '\n';
        m_err.flush();
        return BadUsage;
    }

    // The commands gathered here go out in one call, in this order: the mode first, then the
    // block.
    QStringList texts;
    if (blocking()) {
        // An equal end is refused as well. With a block until 15:00, "block 20m" at 14:30 would
        // end at 14:50 and is refused, while "block 45m" would end at 15:15 and is sent. The mode
        // is left alone in that case.
        if (reading.end <= m_link->unblockTime())
            return refuse(tr("It can be lengthened, never shortened."));
    } else if (m_link->appMode() != HsAppModeClass::Manual) {
        // As the Timer page's Start: a timed block belongs to Timer mode.
        texts.append(HsProtocol::switchModeCommand(HsAppModeClass::Manual));
    }
    texts.append(HsProtocol::blockCommand(reading.end));
    if (!m_link->commands(texts))
        return lostServer();
    // A successful send says only that the link held. Whether the server took the block shows in
    // the unblock time it reports, so that is compared with the end asked for.
    if (m_link->unblockTime() != reading.end) {
        m_err << tr("hushwell-server did not start the block.") << '\n';
        m_err.flush();
        return BadUsage;
    }
    m_err << tr("Blocked until %1, %2 left.").arg(endText(reading.end), timeLeftText(reading.end)) << '\n';
    m_err.flush();
    return Done;
}

int HsCtl::mode(const QStringList& arguments)
{
    int wanted = -1;
    // The count is tested in the loop's condition: with no argument or several the body never
    // runs, first() is not called on an empty list, and wanted stays -1 for the usage message
    // below.
    for (int mode = 0; arguments.size() == 1 && mode < 3; ++mode) {
        if (arguments.first() == QLatin1String(modeWords[mode]))
            wanted = mode;
    }
    if (wanted < 0)
        return usage(tr("mode takes timer, schedule or pomodoro."));
    if (!connectToServer())
        return NoServer;
    // The GUI's settings are out of reach while a block runs.
    if (blocking())
        return refuse(tr("The mode can change once it has ended."));
    if (!m_link->command(HsProtocol::switchModeCommand(wanted)))
        return lostServer();
    // Printed from the link's state, not from the mode asked for, so the line tells what the
    // server reports.
    m_err << tr("Mode: %1").arg(modeName(m_link->appMode())) << '\n';
    // Schedule mode blocks at once inside an interval that runs now.
    if (blocking())
        m_err
            << tr("Blocked until %1, %2 left.").arg(endText(m_link->unblockTime()), timeLeftText(m_link->unblockTime()))
            << '\n';
    m_err.flush();
    return Done;
}

// --- sites -----------------------------------------------------------------------------------

int HsCtl::sites(const QStringList& arguments)
{
    // value(0) and mid(1) are defined for an empty list too, so a bare "sites" falls through to
    // the usage message. The import and export branches pass on whatever follows, and those
    // methods check the count themselves.
    const QString action = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (action == QLatin1String("list") && rest.isEmpty())
        return listSites();
    if (action == QLatin1String("add") && !rest.isEmpty())
        return addSites(rest);
    if (action == QLatin1String("remove") && !rest.isEmpty())
        return removeSites(rest);
    if (action == QLatin1String("import"))
        return importSites(rest);
    if (action == QLatin1String("export"))
        return exportSites(rest);
    return usage(tr("sites takes list, add SITE..., remove SITE..., import [--replace] FILE or export [FILE|-]."));
}

int HsCtl::listSites()
{
    if (!connectToServer())
        return NoServer;
    // The same writer as for export, so the listing can be saved and imported again, and an entry
    // with a line break in it still takes one line.
    m_out << QString::fromUtf8(HsSiteListFile::write(m_link->sites()));
    m_out.flush();
    return Done;
}

// All or nothing: "sites add news.example.org ab" reports "ab" and adds neither. The arguments are
// read twice, first alone to find bad ones before the server is contacted, then against the
// server's list to drop those already there.
int HsCtl::addSites(const QStringList& sites)
{
    // Each argument is one line of a list: URLs give their host and path, as on import.
    const HsSiteListFile::Reading reading = HsSiteListFile::read(sites.join(QLatin1Char('\n')));
    if (!reading.skipped.isEmpty()) {
        for (const HsSiteListFile::Skipped& skipped : reading.skipped)
            m_err << tr("%1: %2").arg(skipped.text, HsSiteListFile::problemText(skipped.problem)) << '\n';
        m_err << tr("Nothing was added.") << '\n';
        m_err.flush();
        return BadUsage;
    }
    if (!connectToServer())
        return NoServer;
    // More sites on a white list let more through.
    if (blocking() && m_link->isWhiteList())
        return refuse(tr("The site list is a white list: adding to it would let more sites through."));
    const QStringList current = m_link->sites();
    const QStringList added = HsSiteListFile::read(reading.sites.join(QLatin1Char('\n')), current).sites;
    // The list already is as the user wants it, so this counts as success and nothing is sent.
    if (added.isEmpty()) {
        m_err << tr("Every site is in the list already.") << '\n';
        m_err.flush();
        return Done;
    }
    // The server is sent the full list, not the difference. Old entries keep their order and new
    // ones follow.
    const int result = sendSites(current + added);
    if (result == Done) {
        m_err << tr("%n sites added", nullptr, int(added.size())) << '\n';
        m_err.flush();
    }
    return result;
}

// All or nothing, like addSites(): one site that is not found leaves the list as it was.
int HsCtl::removeSites(const QStringList& sites)
{
    if (!connectToServer())
        return NoServer;
    // Fewer sites on a black list let more through; on a white list, a list that runs empty
    // would keep the block from ever ending.
    if (blocking())
        return refuse(tr("Sites can be removed once it has ended."));
    // As typed, or in the form an import gives it: "news.example.org" also removes an entry
    // typed as "https://news.example.org/".
    const auto form = [](const QString& site) { return HsSiteListFile::read(site).sites.value(0, site); };
    // A local copy to cut down. The link's own list stays whole until sendSites(), and the count
    // below depends on that.
    QStringList kept = m_link->sites();
    QStringList missing;
    for (const QString& site : sites) {
        // When the text gives no valid entry, form() returns it unchanged. An entry that breaks
        // the address rule can therefore still be removed by its exact text.
        const QString wanted = form(site);
        const qsizetype removed
            = kept.removeIf([&](const QString& listed) { return listed == site || form(listed) == wanted; });
        if (removed == 0)
            missing.append(site);
    }
    if (!missing.isEmpty()) {
        for (const QString& site : std::as_const(missing))
            m_err << tr("%1 is not in the site list.").arg(site) << '\n';
        m_err << tr("Nothing was removed.") << '\n';
        m_err.flush();
        return BadUsage;
    }
    // Taken from the list sizes, since one argument can remove several entries, and before
    // sending, since the link holds the new list afterwards.
    const int removed = int(m_link->sites().size() - kept.size());
    const int result = sendSites(kept);
    if (result == Done) {
        m_err << tr("%n sites removed", nullptr, removed) << '\n';
        m_err.flush();
    }
    return result;
}

int HsCtl::importSites(const QStringList& arguments)
{
    // The option counts only in first place. Anywhere else it is taken for a file name, and the
    // count of files then fails.
    const bool replace = arguments.value(0) == QLatin1String("--replace");
    const QStringList files = arguments.mid(replace ? 1 : 0);
    if (files.size() != 1)
        return usage(tr("sites import takes one file (- for standard input), after --replace to replace the list."));
    if (!connectToServer())
        return NoServer;
    // While a block runs, a plain import into a black list is let through, since it can only add
    // sites to block.
    if (blocking() && (replace || m_link->isWhiteList()))
        return refuse(replace ? tr("The site list can be replaced once it has ended.")
                              : tr("The site list is a white list: adding to it would let more sites through."));

    // For a replacement the old list must not be passed as existing: read() would leave out the
    // entries found in both, and they would vanish from the new list.
    const QStringList current = replace ? QStringList() : m_link->sites();
    HsSiteListFile::Reading reading;
    const QString path = files.first();
    if (path == QLatin1String("-")) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            m_err << tr("Standard input cannot be read.") << '\n';
            m_err.flush();
            return BadUsage;
        }
        reading = HsSiteListFile::read(QString::fromUtf8(input.read(HsSiteListFile::maxFileBytes)), current);
    } else {
        QString error;
        if (!HsSiteListFile::readFile(path, current, &reading, &error)) {
            m_err << error << '\n';
            m_err.flush();
            return BadUsage;
        }
    }
    // Unlike addSites(), an import goes on past bad lines: they are reported with their numbers
    // and the valid entries are still sent.
    for (const HsSiteListFile::Skipped& skipped : std::as_const(reading.skipped))
        m_err << HsSiteListFile::skippedText(skipped) << '\n';
    // A plain import with nothing new sends nothing. With --replace the list is sent in any case,
    // even an empty one.
    if (!reading.sites.isEmpty() || replace) {
        const int result = sendSites(current + reading.sites);
        if (result != Done)
            return result;
    }
    m_err << HsSiteListFile::summary(int(reading.sites.size()), int(reading.skipped.size())) << '\n';
    m_err.flush();
    return Done;
}

int HsCtl::exportSites(const QStringList& arguments)
{
    if (arguments.size() > 1)
        return usage(tr("sites export takes at most one file."));
    if (!connectToServer())
        return NoServer;
    const QStringList sites = m_link->sites();
    // No argument means the same as "-": the list goes to m_out. Anything else is the path of a
    // file to write.
    const QString path = arguments.value(0, QStringLiteral("-"));
    if (path == QLatin1String("-")) {
        m_out << QString::fromUtf8(HsSiteListFile::write(sites));
        m_out.flush();
        return Done;
    }
    QString error;
    if (!HsSiteListFile::writeFile(path, sites, &error)) {
        m_err << error << '\n';
        m_err.flush();
        return BadUsage;
    }
    // Goes to m_err like the other messages; m_out stays empty when the list goes to a file.
    m_err << tr("%n sites written to %1", nullptr, int(sites.size())).arg(path) << '\n';
    m_err.flush();
    return Done;
}

// Replaces the sites in the server's block list. It starts from the object the link holds, so its
// other settings, such as "isWhite", go back unchanged; a missing "isWhite" is sent as false, a
// black list.
int HsCtl::sendSites(const QStringList& sites)
{
    QJsonObject blockList = m_link->blockList();
    blockList.insert(HsProtocol::sitesKey, QJsonArray::fromStringList(sites));
    if (!blockList.contains(QLatin1String("isWhite")))
        blockList.insert(QStringLiteral("isWhite"), false);
    if (!m_link->command(HsProtocol::blockListCommand(blockList)))
        return lostServer();
    // Compares order as well as content with what the link holds after the command.
    if (m_link->sites() != sites) {
        // The server keeps its old list when a new one would not fit its rules file.
        m_err << tr("hushwell-server did not take the new site list; it may be too large.") << '\n';
        m_err.flush();
        return BadUsage;
    }
    return Done;
}

// --- unlock ----------------------------------------------------------------------------------

int HsCtl::unlock(const QStringList& arguments)
{
    if (!arguments.isEmpty())
        return usage(tr("unlock takes no arguments."));
    if (!connectToServer())
        return NoServer;
    // Nothing to end counts as success. The test also has to come before refuse(), which needs a
    // running block.
    if (!blocking()) {
        m_err << tr("No block is running.") << '\n';
        m_err.flush();
        return Done;
    }
    if (!m_terminal)
        return refuse(tr("Ending it early takes a person at a terminal: run hushwellctl unlock in one."));

    // The same slow path as the block screen: a wait measured on the monotonic clock, which no
    // change of the system time shortens, then one more question.
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1000);
    bool ended = false;
    bool lost = false;
    // The time left comes from the elapsed time, not from counting ticks, so a late tick does not
    // stretch the wait: after 61.4 seconds it is 180 - 61 = 119, shown as 00:01:59. The "\r"
    // writes each text over the last one.
    const auto show = [&] {
        const qint64 left = unlockWaitSeconds - waited.elapsed() / 1000;
        if (left <= 0) {
            loop.quit();
            return;
        }
        m_err << '\r' << tr("Time to premature unlock: %1 (Ctrl+C cancels)").arg(hms(left)) << "  ";
        m_err.flush();
    };
    connect(&tick, &QTimer::timeout, &loop, show);
    // The loop is the context object, so these connections end with it when the function returns;
    // the lambdas use local variables that are gone by then. A block that is lengthened meanwhile
    // reports a time other than 0 and the wait goes on.
    connect(m_link, &HsCtlLink::unblockTimeChanged, &loop, [&](qint64 unblockTime) {
        if (unblockTime == 0) {
            ended = true;
            loop.quit();
        }
    });
    connect(m_link, &HsCtlLink::closed, &loop, [&] {
        lost = true;
        loop.quit();
    });
    // Called once by hand, or the countdown would first appear after a second.
    show();
    tick.start();
    loop.exec();
    tick.stop();
    m_err << '\n';
    // Three things end the loop: a lost link, a block that ended by itself, and the full wait.
    // Only the last one leads on to the question.
    if (lost)
        return lostServer();
    if (ended) {
        m_err << tr("The block has ended.") << '\n';
        m_err.flush();
        return Done;
    }

    m_err << tr("Do you still want to unlock? [y/N]") << ' ';
    m_err.flush();
    const QString answer = m_in.readLine().trimmed().toLower();
    // The English answers count in every language, next to the translated ones. The answer is in
    // lower case by now, so a translation has to be too. Anything else, a bare Enter included,
    // lets the block go on.
    const QStringList yes { QStringLiteral("y"), QStringLiteral("yes"), tr("y"), tr("yes") };
    if (!yes.contains(answer)) {
        m_err << tr("The block goes on.") << '\n';
        m_err.flush();
        return Refused;
    }
    // As the block screen's Yes: Timer mode first, so that Schedule mode does not start the
    // block again at its next check.
    QStringList texts;
    if (m_link->appMode() != HsAppModeClass::Manual)
        texts.append(HsProtocol::switchModeCommand(HsAppModeClass::Manual));
    // An end of 0 stops the block; it is the same value that blocking() reads as no block.
    texts.append(HsProtocol::blockCommand(0));
    if (!m_link->commands(texts))
        return lostServer();
    m_err << tr("Unlocked.") << '\n';
    m_err.flush();
    return Done;
}

// --- history ---------------------------------------------------------------------------------

int HsCtl::history(const QStringList& arguments)
{
    bool json = false;
    int days = defaultHistoryDays;
    // "--days" takes the next argument with it through ++i, and as the last argument it is an
    // error. The range is checked on each round, so "--days 0", "--days 400" and "--days x" all
    // end in the usage message.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        bool ok = true;
        if (arguments.at(i) == QLatin1String("--json"))
            json = true;
        else if (arguments.at(i) == QLatin1String("--days") && i + 1 < arguments.size())
            days = arguments.at(++i).toInt(&ok);
        else
            ok = false;
        if (!ok || days < 1 || days > maxHistoryDays)
            return usage(tr("history takes --json and --days N, N from 1 to %1.").arg(maxHistoryDays));
    }

    // Read from the file itself, read-only: no server is needed.
    const HsClock& clock = HsClock::current();
    // Today counts as one of the days, hence 1 - days: for 7 the first day is six days ago, and
    // for 1 it is today itself.
    const QDate today = clock.localDate();
    const HsHistoryFigures figures = HsHistoryFigures::read(
        HsHistoryDatabase::path(HsConstants::dataFolder()), today.addDays(1 - days), today, clock);
    if (!figures.error.isEmpty()) {
        m_err << tr("The history cannot be read: %1").arg(figures.error) << '\n';
        m_err.flush();
        return BadUsage;
    }
    if (json) {
        m_out << QString::fromUtf8(QJsonDocument(figures.toJson()).toJson(QJsonDocument::Compact)) << '\n';
        m_out.flush();
        return Done;
    }

    m_out << tr("Focus time in the last %n days: %1", nullptr, days)
                 .arg(HsHistoryFigures::durationText(figures.focusSeconds))
          << '\n';
    const QLocale locale;
    for (const HsHistoryFigures::Day& day : figures.days) {
        // The weekday follows the user's language, while the date keeps one fixed form. Padding to
        // 12 characters lines up the durations; a longer one is not cut.
        m_out << "  " << locale.toString(day.date, QStringLiteral("ddd yyyy-MM-dd")) << "  "
              << HsHistoryFigures::durationText(day.focusSeconds).rightJustified(12) << "  "
              << tr("%n blocked attempts", nullptr, day.attempts) << '\n';
    }
    m_out << tr("Blocks completed: %1").arg(figures.completedBlocks) << '\n'
          << tr("Early unlocks: %1").arg(figures.earlyUnlocks) << '\n'
          << tr("Streak: %n days in a row with a completed block", nullptr, figures.streak) << '\n';
    if (figures.topSites.isEmpty()) {
        m_out << tr("Sites tried most: none") << '\n';
    } else {
        // The counts are padded to six characters, so that the host names start in one column.
        m_out << tr("Sites tried most:") << '\n';
        for (const HsHistoryFigures::Site& site : figures.topSites)
            m_out << "  " << QString::number(site.attempts).rightJustified(6) << "  " << site.host << '\n';
    }
    m_out.flush();
    return Done;
}
