// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The server log's limits, in-process on a clock of the test's own: what a run of repeats, a
// flood of different lines and a mix of both leave in the log.
#include "hsloglimiter.h"

#include <QRegularExpression>
#include <QTest>

namespace {
struct Written {
    QByteArray text;
    // The lines written, and the lines the notes say were left out.
    qint64 lines = 0;
    qint64 counted = 0;
};

// Passes `lines` spread evenly over `durationMs`, then one more line a minute later.
Written feed(const QList<QByteArray>& lines, qint64 durationMs)
{
    HsLogLimiter limiter;
    Written written;
    for (qsizetype n = 0; n < lines.size(); ++n)
        written.text += limiter.pass(lines.at(n), n * durationMs / lines.size());
    written.text += limiter.pass("the end\n", durationMs + 60000);
    static const QRegularExpression note(QStringLiteral(R"(^\((?:the line above came )?(\d+) )"));
    for (const QByteArray& line : written.text.split('\n')) {
        const QRegularExpressionMatch match = note.match(QString::fromUtf8(line));
        if (match.hasMatch())
            written.counted += match.captured(1).toLongLong();
        else if (!line.isEmpty())
            ++written.lines;
    }
    return written;
}

QList<QByteArray> distinct(int count, int bytes)
{
    QList<QByteArray> lines;
    for (int n = 0; n < count; ++n)
        lines << QByteArray::number(n).leftJustified(bytes - 1, 'x') + '\n';
    return lines;
}
} // namespace

class TestLogLimiter : public QObject {
    Q_OBJECT

private slots:
    // Whatever comes, the log grows by no more than the burst and the rate allow, and every line
    // is either written or counted in a note.
    void boundedAndCounted_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<int>("durationMs");
        // Within the burst and the rate unless less is given.
        QTest::addColumn<int>("maxBytes");

        QTest::newRow("one line 100 000 times in 10 s")
            << QList<QByteArray>(100000, "QIODevice::read (HsPeerSocket): device not open\n") << 10000 << 1024;
        QTest::newRow("a few lines, a second apart") << distinct(20, 300) << 20000 << 20 * 300 + 8;
        QTest::newRow("10 000 different lines at once") << distinct(10000, 300) << 0 << -1;
        QList<QByteArray> mix;
        for (const QByteArray& line : distinct(20000, 120))
            mix << line << line << "\"client\"\n";
        QTest::newRow("repeats between other lines, 6000 a second") << mix << 10000 << -1;
    }
    void boundedAndCounted()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(int, durationMs);
        QFETCH(int, maxBytes);
        const Written written = feed(lines, durationMs);
        const qint64 bound = maxBytes >= 0
            ? maxBytes
            : HsLogLimiter::burstBytes + HsLogLimiter::bytesPerSecond * (durationMs + 60000) / 1000;
        QVERIFY2(written.text.size() <= bound, qPrintable(QStringLiteral("%1 bytes").arg(written.text.size())));
        QCOMPARE(written.lines + written.counted, qint64(lines.size()) + 1);
        QVERIFY(written.text.endsWith("the end\n"));
    }

    // A line that comes again and again is written once and then counted, at least once a second.
    void repeatsAreFolded()
    {
        HsLogLimiter limiter;
        const QByteArray line("\"hello\"\n");
        QByteArray text;
        for (int ms = 0; ms <= 2500; ms += 10)
            text += limiter.pass(line, ms);
        text += limiter.pass("\"other\"\n", 2600);
        QCOMPARE(text,
            QByteArray("\"hello\"\n(the line above came 100 more times)\n(the line above came 100 more times)\n"
                       "(the line above came 50 more times)\n\"other\"\n"));
    }
};

QTEST_GUILESS_MAIN(TestLogLimiter)
#include "tst_loglimiter.moc"
