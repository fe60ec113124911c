// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The rows of the site list page, against a server link that talks to no server: what loading,
// editing, saving, pasting, importing and exporting do to the rows, to the count of invalid ones
// and to the link's block list.
#include "hsserverlink.h"
#include "hssitelistmodel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Text that isn't valid JSON gives an empty object and no error, so a slip in a literal shows up
// as an empty block list.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// Puts a block list on the link, lets the model load it, changes the rows and then checks the
// texts, the count of invalid rows, the signals and what is written back. Each test function and
// data row gets a fresh model with a model tester attached. The link is shared by all of them and
// keeps its block list, so each test sets the list it needs before calling load().
class TestSiteListModel : public QObject {
    Q_OBJECT

private:
    // Nothing listens there: the link stays down and sends nothing anywhere.
    HsServerLink link { nullptr, QUrl(QStringLiteral("ws://127.0.0.1:1")) };
    // Exists from init() to cleanup() and has no parent, so cleanup() has to delete it.
    HsSiteListModel* rows = nullptr;
    // A child of the model, so it goes when the model is deleted.
    QAbstractItemModelTester* tester = nullptr;

    // Reads the rows through index and role, the way a view does, and not through value().
    QStringList texts() const
    {
        QStringList found;
        for (int row = 0; row < rows->rowCount(); ++row)
            found.append(rows->data(rows->index(row), HsSiteListModel::ValueRole).toString());
        return found;
    }

private slots:
    // QTest calls this before each test function and each data row, and cleanup() after it, also
    // when a check has failed.
    void init()
    {
        rows = new HsSiteListModel(&link, nullptr);
        tester = new QAbstractItemModelTester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest, rows);
    }
    void cleanup()
    {
        delete rows;
        rows = nullptr;
    }

    void load_data()
    {
        QTest::addColumn<QJsonObject>("blockList");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("invalid");
        // A QVariant, so that a list without "isWhite" (an invalid variant) can be told from one
        // that says false.
        QTest::addColumn<QVariant>("isWhite");
        QTest::newRow("nothing") << QJsonObject() << QStringList() << 0 << QVariant();
        QTest::newRow("sites") << object(R"({"isWhite":false,"sites":["a.example.com","b.example.org/x"]})")
                               << QStringList { "a.example.com", "b.example.org/x" } << 0 << QVariant(false);
        // "bad" has no dot and the last label of "x.c" has one letter, which makes 2; the empty
        // entry is kept as a row but not counted.
        QTest::newRow("a white list with invalid and empty entries")
            << object(R"({"isWhite":true,"sites":["bad","","a.example.com","x.c"]})")
            << QStringList { "bad", "", "a.example.com", "x.c" } << 2 << QVariant(true);
        // Numbers and booleans become rows with their text; "5" and "true" are no addresses and
        // count as invalid.
        QTest::newRow("entries that are not text") << object(R"({"sites":[5,true,"a.example.com"]})")
                                                   << QStringList { "5", "true", "a.example.com" } << 2 << QVariant();
        QTest::newRow("sites not a list") << object(R"({"sites":"a.example.com"})") << QStringList() << 0 << QVariant();
    }
    void load()
    {
        QFETCH(QJsonObject, blockList);
        // This row must be gone after loading. It also makes the count change in every case, since
        // none of them loads exactly one row.
        rows->insert(0, QStringLiteral("left.over"));
        link.set_blockList(blockList);
        QSignalSpy count(rows, &HsSiteListModel::countChanged);
        // This check performs the load; the ones after it rely on that.
        QTEST(rows->load(), "isWhite");
        QTEST(texts(), "texts");
        QTEST(rows->invalidCount(), "invalid");
        QCOMPARE(rows->count(), rows->rowCount());
        // Dropping the old row and filling in the new ones is announced once, not step by step.
        QCOMPARE(count.size(), 1);
    }

    void editsKeepTheInvalidCount()
    {
        link.set_blockList(object(R"({"sites":["a.example.com"]})"));
        rows->load();
        QSignalSpy invalid(rows, &HsSiteListModel::invalidCountChanged);
        rows->insert(1, QStringLiteral("ab"));
        QCOMPARE(rows->invalidCount(), 1);
        QVERIFY(rows->setValue(1, QStringLiteral("ab.cd")));
        QCOMPARE(rows->invalidCount(), 0);
        // Setting the text a row already has returns false, as does a row that doesn't exist.
        QVERIFY(!rows->setValue(1, QStringLiteral("ab.cd")));
        QVERIFY(!rows->setValue(5, QStringLiteral("x")));
        QVERIFY(rows->setValue(0, QStringLiteral("nonsense")));
        QCOMPARE(rows->invalidCount(), 1);
        // An empty row is no error.
        rows->insert(99, QString());
        QCOMPARE(rows->invalidCount(), 1);
        QCOMPARE(texts(), QStringList({ "nonsense", "ab.cd", "" }));
        // Returns the text of the row it took out; for a row out of range it returns an empty text
        // and removes nothing.
        QCOMPARE(rows->remove(0), QStringLiteral("nonsense"));
        QCOMPARE(rows->invalidCount(), 0);
        QCOMPARE(rows->remove(7), QString());
        // The count went 0, 1, 0, 1, 0: four changes. The refused edits and the empty row sent no
        // signal. The insert at 99 went to the end.
        QCOMPARE(invalid.size(), 4);
        QCOMPARE(rows->value(0), QStringLiteral("ab.cd"));
        QCOMPARE(rows->value(9), QString());
    }

    // The valid rows, each text once where it first stands; letter case makes texts differ.
    void saveKeepsFirstOccurrencesOfValidRows()
    {
        link.set_blockList(QJsonObject());
        rows->load();
        // Six rows, three of which are to be saved: "bad" is invalid, one is empty and the last
        // "news.example.org" is a repeat.
        for (const char* text :
            { "news.example.org", "News.example.org", "bad", "", "news.example.org", "b.example.com" })
            rows->insert(rows->count(), QString::fromUtf8(text));
        QSignalSpy changed(rows, &HsSiteListModel::blockListChanged);
        rows->save(true);
        QCOMPARE(link.blockList().toObject(),
            object(R"({"isWhite":true,"sites":["news.example.org","News.example.org","b.example.com"]})"));
        QCOMPARE(changed.size(), 1);
        // The rows themselves stay as they are.
        QCOMPARE(rows->count(), 6);
        // Saving the same content again must not be announced as a change.
        rows->save(true);
        QCOMPARE(changed.size(), 1);
    }

    void pasteRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("invalid");
        // The address loses its scheme and closing slash, the comment goes, and the hosts line
        // gives one row for each name. "ab" stays as the 1 invalid row, and "news.example.org" is
        // left out because row 0 already has it.
        QTest::newRow("addresses, a hosts line, a comment and a line that is none")
            << QStringLiteral("https://www.example.org/forum/\n# ads\n0.0.0.0 ads.example.net tracker.example.net\n"
                              "ab\nnews.example.org\n")
            << QStringList { "news.example.org", "www.example.org/forum", "ads.example.net", "tracker.example.net",
                   "ab", "video.example.com" }
            << 1;
        // With nothing to insert the row pasted into becomes empty and still counts as 1.
        QTest::newRow("nothing but blank lines")
            << QStringLiteral("\n\n") << QStringList { "news.example.org", "", "video.example.com" } << 0;
    }
    void pasteRows()
    {
        link.set_blockList(object(R"({"sites":["news.example.org","pasted","video.example.com"]})"));
        rows->load();
        QFETCH(QString, text);
        QFETCH(QStringList, texts);
        // The paste replaces row 1, between two rows that stay, so the result is the final size
        // less 2: 6 - 2 = 4 in the first case, 3 - 2 = 1 in the second.
        QCOMPARE(rows->pasteRows(1, text), qMax(1, int(texts.size()) - 2));
        // The local variable hides the method, hence "this->".
        QCOMPARE(this->texts(), texts);
        QTEST(rows->invalidCount(), "invalid");
        // The list has at most 6 rows here, so row 7 doesn't exist and nothing is pasted.
        QCOMPARE(rows->pasteRows(7, text), 0);
    }

    void importAndExport()
    {
        QTemporaryDir folder;
        const QString imported = folder.filePath(QStringLiteral("in.txt"));
        QFile in(imported);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("a.example.com\nnew.example.org\nnot an address\n0.0.0.0 ads.example.net\n");
        // Writes out what is still buffered, so that the import reads the complete file.
        in.close();
        link.set_blockList(object(R"({"sites":["a.example.com","bad"]})"));
        rows->load();

        const QVariantMap result = rows->importFile(QUrl::fromLocalFile(imported));
        QVERIFY(result.value("ok").toBool());
        // Of the four lines two add a row. "a.example.com" is already listed and counts neither as
        // added nor as skipped; only "not an address" is skipped.
        QCOMPARE(result.value("added").toInt(), 2);
        QCOMPARE(result.value("skipped").toStringList().size(), 1);
        QVERIFY(!result.value("summary").toString().isEmpty());
        QCOMPARE(texts(), QStringList({ "a.example.com", "bad", "new.example.org", "ads.example.net" }));
        QCOMPARE(rows->invalidCount(), 1);
        const QVariantMap missing = rows->importFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("none"))));
        QVERIFY(!missing.value("ok").toBool());
        QVERIFY(!missing.value("error").toString().isEmpty());
        // The failed import leaves the rows alone.
        QCOMPARE(rows->count(), 4);

        const QString exported = folder.filePath(QStringLiteral("out.txt"));
        const QVariantMap written = rows->exportFile(QUrl::fromLocalFile(exported));
        QCOMPARE(written.value("error").toString(), QString());
        // Of the four rows "bad" isn't written, so 3 are reported, one to a line.
        QCOMPARE(written.value("count").toInt(), 3);
        QFile out(exported);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("a.example.com\nnew.example.org\nads.example.net\n"));
        // The folder "no" doesn't exist and isn't created, so opening the file fails and the error
        // text must say so.
        const QVariantMap refused = rows->exportFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("no/such/x"))));
        QVERIFY(!refused.value("error").toString().isEmpty());
    }
};

// An application object without a GUI is enough, as the model is used without a view.
QTEST_GUILESS_MAIN(TestSiteListModel)
#include "tst_sitelistmodel.moc"
