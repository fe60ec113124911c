// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsinterval.h"
#include "hsobjectlistmodel.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// An item class with a display text, a uid and a property whose name QML refuses as a role.
class Labelled : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label MEMBER m_label NOTIFY labelChanged)
    Q_PROPERTY(QString key MEMBER m_key NOTIFY keyChanged)
    Q_PROPERTY(int index MEMBER m_index)
    Q_PROPERTY(int weight MEMBER m_weight NOTIFY weightChanged)

public:
    // Without a parent the item is adopted by the model it is appended to, as ownership() checks
    // for intervals.
    explicit Labelled(const QString& label = QString(), const QString& key = QString(), QObject* parent = nullptr)
        : QObject(parent)
        , m_label(label)
        , m_key(key)
    { }

signals:
    // Emitted by the code moc generates for MEMBER properties, when setProperty changes the value.
    // displayAndUid relies on this to change an item without setters.
    void labelChanged();
    void keyChanged();
    void weightChanged();

private:
    QString m_label;
    QString m_key;
    int m_index = 0;
    int m_weight = 0;
};

using IntervalModel = HsObjectListModel<HsInterval>;

// Writes every notification of a model as one line, in the order they come.
class ModelRecorder : public QObject {
public:
    // Create it after the model is filled, or the filling is recorded too. The recorder is the
    // context of each connection, so they end with it. The model has to outlive the notifications,
    // since some lambdas read its count.
    explicit ModelRecorder(IntervalModel* model)
    {
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { record("aboutToInsert", first, last); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this, model](const QModelIndex&, int first, int last) {
            // The count is read while the signal is being handled, which pins down what a slot
            // sees at that moment: for an append to two rows the line is "inserted 2-2 count=2".
            record("inserted", first, last, QStringLiteral(" count=%1").arg(model->count()));
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { record("aboutToRemove", first, last); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this, model](const QModelIndex&, int first, int last) {
            record("removed", first, last, QStringLiteral(" count=%1").arg(model->count()));
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                // The target is recorded as the model passes it on, in Qt's sense: the row before
                // which the moved rows are placed.
                record("aboutToMove", first, last, QStringLiteral(" to %1").arg(to));
            });
        connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                record("moved", first, last, QStringLiteral(" to %1").arg(to));
            });
        connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // The role numbers keep the order of the signal, so a change of that order shows
                // as well. A label change in a model with a display text would read "dataChanged
                // 0-0 258,0".
                QStringList names;
                for (const int role : roles)
                    names << QString::number(role);
                record("dataChanged", from.row(), to.row(), QLatin1Char(' ') + names.join(QLatin1Char(',')));
            });
        // No operation in the table expects this line, so a model that took the short way of
        // resetting itself would fail the comparison.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { events << QStringLiteral("reset"); });
        connect(model, &HsObjectListModelBase::countChanged, this,
            [this, model] { events << QStringLiteral("countChanged %1").arg(model->count()); });
    }

    // Public, so that tests compare the whole list at once; a missing, extra or misplaced line
    // then fails.
    QStringList events;

private:
    void record(const char* what, int first, int last, const QString& extra = QString())
    {
        // For example, "removed", 1, 1 and " count=3" become "removed 1-1 count=3". The extra text
        // brings its own leading space.
        events << QStringLiteral("%1 %2-%3%4").arg(QLatin1String(what)).arg(first).arg(last).arg(extra);
    }
};

// Checks the list model with two item classes: HsInterval for rows, signals and ownership, and
// Labelled where a display text, a uid or an object of the wrong class is needed. Most tests build
// their own model on the stack; signalOrder runs through a table of operations and compares the
// recorded signals with the rows left.
class TestObjectListModel : public QObject {
    Q_OBJECT

private:
    // Rows 0..n-1 with starts 0, 100, 200, ... so that their order can be read back.
    static void fill(IntervalModel& model, int n)
    {
        // The items have no parent, so the model takes them over and the tests need not delete
        // them. A second call starts again at 0.
        for (int i = 0; i < n; ++i)
            model.append(new HsInterval(i * 100, i * 100 + 50, QStringLiteral("1")));
    }

    // Reads the rows by iterating over the model itself, so the order comes from the stored items
    // and not from data().
    static QList<int> starts(const IntervalModel& model)
    {
        QList<int> result;
        for (const HsInterval* interval : model)
            result << interval->start();
        return result;
    }

    // Runs one operation named in a data table.
    static void apply(IntervalModel& model, const QString& operation)
    {
        // The verb comes first, then up to two numbers; a number left out reads as 0. "setEnd 1
        // 77" gives a = 1 and b = 77, so row 1 gets the end 77.
        const QStringList words = operation.split(QLatin1Char(' '));
        const QString& verb = words.at(0);
        const int a = words.size() > 1 ? words.at(1).toInt() : 0;
        const int b = words.size() > 2 ? words.at(2).toInt() : 0;
        // Static, so the object outlives the call and the model that was offered it. It is no
        // HsInterval, which makes it the item that the model has to refuse.
        static Labelled stranger;
        // The casts choose the overloads that take a plain QObject pointer, where the item's class
        // can only be checked at run time. Null and the stranger go in the same way. The start of
        // 900 marks the new row in the expected results.
        if (verb == QLatin1String("append"))
            model.append(static_cast<QObject*>(new HsInterval(900, 950, QStringLiteral("1"))));
        else if (verb == QLatin1String("prepend"))
            model.prepend(static_cast<QObject*>(new HsInterval(900, 950, QStringLiteral("1"))));
        else if (verb == QLatin1String("insert"))
            model.insert(a, static_cast<QObject*>(new HsInterval(900, 950, QStringLiteral("1"))));
        else if (verb == QLatin1String("appendNull"))
            model.append(static_cast<QObject*>(nullptr));
        else if (verb == QLatin1String("appendStranger"))
            model.append(&stranger);
        else if (verb == QLatin1String("remove"))
            model.remove(a);
        else if (verb == QLatin1String("removeItem"))
            model.remove(static_cast<QObject*>(model.at(a)));
        else if (verb == QLatin1String("removeStranger"))
            model.remove(&stranger);
        else if (verb == QLatin1String("clear"))
            model.clear();
        else if (verb == QLatin1String("move"))
            model.move(a, b);
        else if (verb == QLatin1String("setEnd"))
            model.at(a)->set_end(b);
        else if (verb == QLatin1String("setEndSame"))
            model.at(a)->set_end(model.at(a)->end());
        else if (verb == QLatin1String("setDays"))
            model.at(a)->set_days(QStringLiteral("7"));
        else
            QFAIL(qPrintable(QStringLiteral("unknown operation %1").arg(operation)));
    }

private slots:
    // A failed connection or a stray warning is a fault here.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void signalOrder_data()
    {
        // The number of rows before the operation, then the operation for apply(), the lines
        // expected from ModelRecorder, and the starts of the rows that remain.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<int>>("after");

        // The count still reads the old value inside rowsInserted/rowsRemoved; countChanged follows.
        QTest::newRow("append") << 2 << "append"
                                << QStringList { "aboutToInsert 2-2", "inserted 2-2 count=2", "countChanged 3" }
                                << QList<int> { 0, 100, 900 };
        QTest::newRow("prepend") << 2 << "prepend"
                                 << QStringList { "aboutToInsert 0-0", "inserted 0-0 count=2", "countChanged 3" }
                                 << QList<int> { 900, 0, 100 };
        QTest::newRow("insert in the middle")
            << 2 << "insert 1" << QStringList { "aboutToInsert 1-1", "inserted 1-1 count=2", "countChanged 3" }
            << QList<int> { 0, 900, 100 };
        // An index equal to the count is valid for inserting and acts like append, while the same
        // index is out of range for removing.
        QTest::newRow("insert at the end")
            << 2 << "insert 2" << QStringList { "aboutToInsert 2-2", "inserted 2-2 count=2", "countChanged 3" }
            << QList<int> { 0, 100, 900 };
        // Refused without a signal and without a warning, since a stray warning fails the test as
        // well.
        QTest::newRow("append null") << 2 << "appendNull" << QStringList {} << QList<int> { 0, 100 };
        QTest::newRow("append another class") << 2 << "appendStranger" << QStringList {} << QList<int> { 0, 100 };
        QTest::newRow("remove row") << 3 << "remove 1"
                                    << QStringList { "aboutToRemove 1-1", "removed 1-1 count=3", "countChanged 2" }
                                    << QList<int> { 0, 200 };
        QTest::newRow("remove -1") << 3 << "remove -1" << QStringList {} << QList<int> { 0, 100, 200 };
        // Valid rows are 0 to 2 here, so 3 is the first one beyond the end. It is ignored, not
        // clamped to the last row.
        QTest::newRow("remove count") << 3 << "remove 3" << QStringList {} << QList<int> { 0, 100, 200 };
        // Removal by pointer finds the row and then reports it just like removal by number.
        QTest::newRow("remove item") << 3 << "removeItem 2"
                                     << QStringList { "aboutToRemove 2-2", "removed 2-2 count=3", "countChanged 2" }
                                     << QList<int> { 0, 100 };
        QTest::newRow("remove absent item of another class")
            << 3 << "removeStranger" << QStringList {} << QList<int> { 0, 100, 200 };
        // All rows go in one range, 0-2, with one countChanged at the end. Views therefore never
        // see a half-cleared list.
        QTest::newRow("clear") << 3 << "clear"
                               << QStringList { "aboutToRemove 0-2", "removed 0-2 count=3", "countChanged 0" }
                               << QList<int> {};
        // The count stays 0, so not even countChanged is sent.
        QTest::newRow("clear empty") << 0 << "clear" << QStringList {} << QList<int> {};
        // Either order of the arguments brings the higher row to the lower one; no count change.
        QTest::newRow("move 1 3") << 4 << "move 1 3" << QStringList { "aboutToMove 3-3 to 1", "moved 3-3 to 1" }
                                  << QList<int> { 0, 300, 100, 200 };
        // Row 3 (300) goes before row 1, which gives 0, 300, 100, 200. Carrying row 1 to position
        // 3 would give 0, 200, 300, 100 instead, so the arguments are not "from" and "to".
        QTest::newRow("move 3 1") << 4 << "move 3 1" << QStringList { "aboutToMove 3-3 to 1", "moved 3-3 to 1" }
                                  << QList<int> { 0, 300, 100, 200 };
        QTest::newRow("move 0 3") << 4 << "move 0 3" << QStringList { "aboutToMove 3-3 to 0", "moved 3-3 to 0" }
                                  << QList<int> { 300, 0, 100, 200 };
        // Nothing would change place, so the signals are left out too.
        QTest::newRow("move 2 2") << 4 << "move 2 2" << QStringList {} << QList<int> { 0, 100, 200, 300 };
        // With four rows the last is 3. One bad argument cancels the whole move.
        QTest::newRow("move out of range") << 4 << "move 1 4" << QStringList {} << QList<int> { 0, 100, 200, 300 };
        // Roles of the schedule model: 257 objectName, 258 start, 259 end, 260 days.
        QTest::newRow("item end changes")
            << 3 << "setEnd 1 77" << QStringList { "dataChanged 1-1 259" } << QList<int> { 0, 100, 200 };
        // Only the role of the changed property is named, so a view can refresh that one value.
        QTest::newRow("item days change")
            << 3 << "setDays 2" << QStringList { "dataChanged 2-2 260" } << QList<int> { 0, 100, 200 };
        // The item does not notify when it is given the value it already has, so the model has
        // nothing to pass on.
        QTest::newRow("item end unchanged") << 3 << "setEndSame 1" << QStringList {} << QList<int> { 0, 100, 200 };
    }

    void signalOrder()
    {
        QFETCH(int, rows);
        QFETCH(QString, operation);
        QFETCH(QStringList, events);
        QFETCH(QList<int>, after);

        IntervalModel model;
        fill(model, rows);
        // Attached after fill(), so that only the operation under test is recorded.
        ModelRecorder recorder(&model);
        apply(model, operation);
        QCOMPARE(recorder.events, events);
        QCOMPARE(starts(model), after);
        // Both counts are checked against the rows themselves, as QML code reads one and the views
        // read the other.
        QCOMPARE(model.count(), int(after.size()));
        QCOMPARE(model.rowCount(), int(after.size()));
    }

    void scheduleRoles()
    {
        IntervalModel model;
        // 256 is Qt::UserRole and stands for the item itself. Properties follow from 257 in the
        // order of the meta-object, where objectName, inherited from QObject, comes first. Adding
        // a property to HsInterval before another one shifts the numbers used throughout these
        // tests.
        const QHash<int, QByteArray> expected {
            { 256, "qtObject" },
            { 257, "objectName" },
            { 258, "start" },
            { 259, "end" },
            { 260, "days" },
        };
        QCOMPARE(model.roleNames(), expected);
        QCOMPARE(model.roleForName("end"), 259);
        // This model was given no display property, so the role does not exist, and it is answered
        // with -1 like an unknown name.
        QCOMPARE(model.roleForName("display"), -1);
        QCOMPARE(model.roleForName("nothing"), -1);
    }

    void refusedRoleName()
    {
        // Must come before the model is built, because the warning has to be announced in advance.
        // The test also fails if the message does not appear.
        QTest::ignoreMessage(QtWarningMsg, "Can't have \"index\" as a role name in HsObjectListModel<Labelled>");
        HsObjectListModel<Labelled> model;
        const QHash<int, QByteArray> roles = model.roleNames();
        // objectName 0, label 1, key 2, index 3 (refused), weight 4: later roles keep their numbers.
        QVERIFY(!roles.contains(257 + 3));
        QVERIFY(!roles.values().contains("index"));
        // weight keeps 257 + 4 = 261, although role 260 is left empty by the refused name.
        QCOMPARE(roles.value(257 + 4), QByteArray("weight"));
        QVERIFY(!roles.contains(Qt::DisplayRole));
    }

    void dataAndSetData()
    {
        IntervalModel model;
        fill(model, 2);
        auto* item = model.at(1);
        QCOMPARE(model.data(model.index(1), 258), QVariant(100));
        // The role 256 hands out the stored pointer, not a copy of the item.
        QCOMPARE(model.data(model.index(1), 256).value<QObject*>(), item);
        // There are only rows 0 and 1, so index(2) is invalid and data() answers with an empty
        // QVariant.
        QVERIFY(!model.data(model.index(2), 258).isValid());
        QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(model.index(1), 999).isValid());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The item behind a row cannot be exchanged through setData; the call reports failure and
        // the row keeps its item.
        QVERIFY(!model.setData(model.index(1), QVariant::fromValue<QObject*>(nullptr), 256));
        QCOMPARE(model.at(1), item);
        QVERIFY(!model.setData(model.index(5), 3, 258));
        QVERIFY(!model.setData(model.index(1), 3, 999));
        // The three refused writes must also be silent, otherwise views would refresh for nothing.
        QCOMPARE(changed.count(), 0);

        // setData writes the property; the item's own notification leads to dataChanged.
        QVERIFY(model.setData(model.index(1), 120, 258));
        QCOMPARE(item->start(), 120);
        // Exactly one signal: were setData to send its own besides the one caused by the item,
        // there would be two.
        QCOMPARE(changed.count(), 1);
        // Argument 2 of dataChanged is the list of roles.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int> { 258 });
    }

    void accessors()
    {
        IntervalModel model;
        QVERIFY(model.isEmpty());
        // An empty model answers with null here, so callers have to check the pointer.
        QCOMPARE(model.getFirst(), nullptr);
        QCOMPARE(model.getLast(), nullptr);
        fill(model, 3);
        QCOMPARE(model.size(), 3);
        QCOMPARE(model.get(-1), nullptr);
        QCOMPARE(model.get(3), nullptr);
        // A lookup by text goes by uid. This model was built without a uid property, so it finds
        // nothing.
        QCOMPARE(model.get(QStringLiteral("x")), nullptr);
        QCOMPARE(model.getFirst(), model.at(0));
        QCOMPARE(model.getLast(), model.at(2));
        QCOMPARE(model.indexOf(model.at(2)), 2);
        Labelled stranger;
        QCOMPARE(model.indexOf(&stranger), -1);
        QVERIFY(!model.contains(&stranger));
        // Of the right class but never added, so contains() has to look at the rows and not just
        // at the class.
        HsInterval outsider;
        QVERIFY(!model.contains(&outsider));
        QVERIFY(model.contains(model.at(1)));

        const QVariantList array = model.toVarArray();
        QCOMPARE(array.size(), 3);
        // The array carries the same pointers as the rows. They become invalid when the model
        // deletes the items.
        QCOMPARE(array.at(2).value<HsInterval*>(), model.at(2));
    }

    void displayAndUid()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can't have \"index\""));
        // The arguments are the parent, the property shown as display text and the property used
        // as uid.
        HsObjectListModel<Labelled> model(nullptr, "label", "key");
        QCOMPARE(model.roleNames().value(Qt::DisplayRole), QByteArray("display"));
        auto* item = new Labelled(QStringLiteral("one"), QStringLiteral("k1"));
        model.append(item);
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole), QVariant(QStringLiteral("one")));
        QCOMPARE(model.get(QStringLiteral("k1")), item);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // One change of label has to refresh two roles, its own (258) and the display role, and
        // they come in a single signal.
        item->setProperty("label", QStringLiteral("two"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), (QList<int> { 257 + 1, Qt::DisplayRole }));

        item->setProperty("key", QStringLiteral("k2"));
        // The uid lookup follows the item's keyChanged: the old key is dropped and the new one
        // leads to the same item.
        QCOMPARE(model.get(QStringLiteral("k1")), nullptr);
        QCOMPARE(model.get(QStringLiteral("k2")), item);

        model.remove(0);
        // Removing the row also drops its key, so the lookup cannot return an item that is about
        // to be deleted.
        QCOMPARE(model.get(QStringLiteral("k2")), nullptr);
    }

    void ownership_data()
    {
        // Whether the item has a parent of its own before it is added, how it leaves the model,
        // and whether it is deleted as a result.
        QTest::addColumn<bool>("ownParent");
        QTest::addColumn<QString>("removal");
        QTest::addColumn<bool>("deleted");

        QTest::newRow("own item removed by row") << false << "row" << true;
        QTest::newRow("own item removed by pointer") << false << "item" << true;
        QTest::newRow("own item cleared") << false << "clear" << true;
        // take() hands the item to the caller, who must delete it.
        QTest::newRow("own item taken") << false << "take" << false;
        // An item that came with a parent belongs to that parent, and the model only lists it.
        QTest::newRow("foreign item removed by row") << true << "row" << false;
        QTest::newRow("foreign item cleared") << true << "clear" << false;
    }

    void ownership()
    {
        QFETCH(bool, ownParent);
        QFETCH(QString, removal);
        QFETCH(bool, deleted);

        QObject owner;
        IntervalModel model;
        // QPointer turns null when the object is deleted, which makes the deletion visible without
        // touching freed memory.
        QPointer<HsInterval> item = new HsInterval(ownParent ? &owner : nullptr);
        model.append(item.data());
        // Appending sets the model as parent only where there was none, and this is how the two
        // kinds of item are told apart.
        QCOMPARE(item->parent(), ownParent ? &owner : static_cast<QObject*>(&model));

        if (removal == QLatin1String("row"))
            model.remove(0);
        else if (removal == QLatin1String("item"))
            model.remove(static_cast<QObject*>(item.data()));
        else if (removal == QLatin1String("clear"))
            model.clear();
        else
            QCOMPARE(model.take(0), item.data());
        QCOMPARE(model.count(), 0);

        // Deleted later, not inside the removal.
        QVERIFY(item);
        // No event loop runs inside a test function, so the pending deletions have to be delivered
        // by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(item.isNull(), deleted);

        // A removed item no longer reaches the model.
        if (item) {
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            item->set_end(1);
            QCOMPARE(changed.count(), 0);
            // Only the taken item gets here without an owner. The foreign one is deleted with its
            // parent at the end of the function.
            if (!ownParent)
                delete item.data();
        }
    }

    void itemsGoWithTheModel()
    {
        QObject owner;
        QPointer<HsInterval> own = new HsInterval;
        QPointer<HsInterval> foreign = new HsInterval(&owner);
        {
            // The inner block ends the model's life while both pointers can still be checked.
            IntervalModel model;
            model.append(own.data());
            model.append(foreign.data());
        }
        // No posted events are needed here: the model's destruction deletes its own items at once.
        QVERIFY(own.isNull());
        QVERIFY(!foreign.isNull());
    }

    void itemInTwoRows()
    {
        IntervalModel model;
        QPointer<HsInterval> item = new HsInterval(1, 2, QStringLiteral("1"));
        model.append(item.data());
        model.append(item.data());
        // One row still holds the item, so this removal must neither delete it nor cut its
        // notifications.
        model.remove(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The remaining row still shows a live item and follows its changes.
        QVERIFY(item);
        QCOMPARE(model.at(0), item.data());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        item->set_end(3);
        // Exactly one signal for the one row left: the connection was not lost with the first row,
        // and it was not doubled by the second append.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.data(model.index(0), 259), QVariant(3));

        // The item stands in two rows again. Clearing drops both, so it is deleted now that no row
        // holds it.
        model.append(item.data());
        model.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(item.isNull());
    }

    void itemDeletedElsewhere()
    {
        IntervalModel model;
        fill(model, 2);
        auto* foreign = new HsInterval(7, 8, QStringLiteral("1"), nullptr);
        QObject owner;
        // With a parent of its own the item is foreign to the model, which therefore has no part
        // in its deletion.
        foreign->setParent(&owner);
        model.insert(1, foreign);
        ModelRecorder recorder(&model);
        // The row has to go by itself, with the same signals as an ordinary removal. If it stayed,
        // starts() below would read a deleted object.
        delete foreign;
        QCOMPARE(recorder.events, (QStringList { "aboutToRemove 1-1", "removed 1-1 count=3", "countChanged 2" }));
        QCOMPARE(starts(model), (QList<int> { 0, 100 }));
    }

    void modelTester()
    {
        IntervalModel model;
        // Attached while the model is still empty, so it checks the consistency of each change
        // that follows. In this mode a fault counts as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(model, 5);
        // From 0, 100, 200, 300, 400 the two moves make 0, 400, 100, 200, 300 and then 200, 0,
        // 400, 100, 300, so both orders of the arguments are covered.
        model.move(1, 4);
        model.move(3, 0);
        model.remove(2);
        model.prepend(new HsInterval);
        model.insert(2, new HsInterval);
        model.at(0)->set_start(5);
        // Writing through the model sends dataChanged by way of the item, while the tester is
        // watching.
        QVERIFY(model.setData(model.index(1), QStringLiteral("12"), 260));
        model.clear();
        // Filling again after clear() shows that an emptied model can go on being used.
        fill(model, 2);
    }
};

// The model needs only Qt Core, so no display is required.
QTEST_GUILESS_MAIN(TestObjectListModel)
#include "tst_objectlistmodel.moc"
