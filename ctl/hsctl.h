// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class HsCtlLink;
class QTextStream;

// hushwellctl's commands. Each runs against the server with the GUI's rules: nothing weakens a
// running block. Data goes to `out`, every message to `err`, in the user's language.
class HsCtl : public QObject {
    Q_OBJECT

public:
    enum Exit {
        Done = 0,
        Refused = 1, // a block runs
        BadUsage = 2, // or bad input
        NoServer = 3,
    };

    // One entry of the command table: "hushwellctl <name> <usage>".
    struct Command {
        const char* name;
        const char* usage;
        const char* summary; // translated in the context "HsCtl"
        int (HsCtl::*run)(const QStringList& arguments);
    };
    static const QList<Command>& commands();

    // `terminal`: a person sits at standard input and error, who can be asked.
    HsCtl(QTextStream& out, QTextStream& err, QTextStream& in, bool terminal, QObject* parent = nullptr);
    ~HsCtl() override;

    // The arguments after the program's name; the exit status.
    int run(const QStringList& arguments);

private:
    int help(const QStringList& arguments);
    int status(const QStringList& arguments);
    int block(const QStringList& arguments);
    int mode(const QStringList& arguments);
    int sites(const QStringList& arguments);
    int unlock(const QStringList& arguments);
    int history(const QStringList& arguments);

    int listSites();
    int addSites(const QStringList& sites);
    int removeSites(const QStringList& sites);
    int importSites(const QStringList& arguments);
    int exportSites(const QStringList& arguments);
    // Sends the list with the block list's other keys kept; false with a message when the
    // server did not take it.
    int sendSites(const QStringList& sites);

    int usage(const QString& problem);
    bool connectToServer();
    bool blocking() const;
    // "A block runs until 14:30": the message of every refusal.
    int refuse(const QString& reason);
    int lostServer();
    QString endText(qint64 unblockTime) const;
    QString timeLeftText(qint64 unblockTime) const;
    static QString modeName(int mode);
    static QString modeWord(int mode);
    static QString browserName(const QString& browser);

    QTextStream& m_out;
    QTextStream& m_err;
    QTextStream& m_in;
    bool m_terminal;
    HsCtlLink* m_link = nullptr;
};
