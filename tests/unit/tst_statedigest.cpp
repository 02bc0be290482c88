#include "TestHome.h"

#include "platform/core/PackedReader.h"
#include "platform/core/PackedWriter.h"
#include "platform/plan/PlanStatus.h"
#include "platform/service/Outcome.h"
#include "platform/service/Service.h"
#include "platform/service/StateDigest.h"

#include <QFile>
#include <QJsonObject>
#include <QtEndian>
#include <QtTest>

using Platform::PackedReader;
using Platform::PackedWriter;
using Platform::StateDigest;

namespace {

const QUuid PlanId(QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"));

QString idText() {
    return PlanId.toString(QUuid::WithBraces).toLower();
}

// Stores the state as the service does: a whole replacement of the file.
void storeState(const QJsonObject& state) {
    QVERIFY(Platform::Service::instance().state().update([&](QJsonObject& current) {
        current = state;
        return true;
    }));
}

QJsonObject stateWith(int lastFileCount) {
    return QJsonObject{
        {QStringLiteral("plans"),
         QJsonObject{{idText(), QJsonObject{{QStringLiteral("ID"), idText()},
                                            {QStringLiteral("Status"), 2},
                                            {QStringLiteral("LastRunStatus"), 1},
                                            {QStringLiteral("LastFileCount"), lastFileCount},
                                            {QStringLiteral("Profile"), QStringLiteral("tester")}}}}},
        {QStringLiteral("accountSyncs"), QJsonObject{{QStringLiteral("A"), 1}}}};
}

} // namespace

// The packed form of the service folder's caches, and the digest of the state kept in it: the
// digest follows every change of the state, and a memory that does not read is no memory.
class TestStateDigest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    void packedValuesReadBack() {
        PackedWriter out;
        out.add(quint32(7));
        out.add(qint64(-5));
        out.add(2.5);
        out.add(true);
        out.add(QString());
        out.add(QStringLiteral("Grüße"));
        out.add(PlanId);
        PackedReader in(out.bytes());
        quint32 small = 0;
        qint64 wide = 0;
        double number = 0;
        bool flag = false;
        QString null = QStringLiteral("x"), text;
        QUuid id;
        QVERIFY(in.read(&small) && in.read(&wide) && in.read(&number) && in.read(&flag) && in.read(&null) &&
                in.read(&text) && in.read(&id));
        QCOMPARE(small, quint32(7));
        QCOMPARE(wide, qint64(-5));
        QCOMPARE(number, 2.5);
        QVERIFY(flag);
        QVERIFY(null.isNull());
        QCOMPARE(text, QStringLiteral("Grüße"));
        QCOMPARE(id, PlanId);
        QVERIFY(in.atEnd());
    }

    // A text read with the one before shares it when they are equal, and is read as it is when not.
    void packedTextsShareTheTextBefore() {
        const QStringList texts{QStringLiteral("No schedule"),
                                QStringLiteral("No schedule"),
                                QString(),
                                QStringLiteral("Daily"),
                                QStringLiteral(""),
                                QStringLiteral(""),
                                QStringLiteral("Daily"),
                                QStringLiteral("Daily")};
        PackedWriter out;
        for (const QString& text : texts)
            out.add(text);
        out.add(QStringLiteral("Daily"));
        PackedReader in(out.bytes());
        QString shared;
        QList<QString> read;
        for (int i = 0; i < texts.size(); ++i) {
            QString text;
            QVERIFY(in.read(&text, &shared));
            read << text;
        }
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(read.at(i), texts.at(i));
            QCOMPARE(read.at(i).isNull(), texts.at(i).isNull());
        }
        QCOMPARE(read.at(1).constData(), read.at(0).constData());
        QCOMPARE(read.at(7).constData(), read.at(6).constData());
        // Cut short in the text, the read fails whatever the text before.
        PackedReader cut(out.bytes().left(out.bytes().size() - 2));
        for (int i = 0; i < texts.size(); ++i) {
            QString text;
            QVERIFY(cut.read(&text, &shared));
        }
        QString last;
        QVERIFY(!cut.read(&last, &shared));
        QVERIFY(!cut.ok());
    }

    // Whatever the cut, a read past the end fails, and so does every read after it.
    void packedReadsStopAtTheEnd_data() {
        QTest::addColumn<int>("cut");
        for (int cut : {0, 3, 4, 9, 15})
            QTest::newRow(qPrintable(QString::number(cut))) << cut;
    }
    void packedReadsStopAtTheEnd() {
        QFETCH(int, cut);
        PackedWriter out;
        out.add(QStringLiteral("abcdef"));
        out.add(quint32(1));
        PackedReader in(out.bytes().left(cut));
        QString text;
        quint32 value = 0;
        in.read(&text);
        in.read(&value);
        QVERIFY(!in.ok());
        QVERIFY(!in.read(&value));
    }

    void digestFollowsTheState() {
        storeState(stateWith(3));
        StateDigest digest = StateDigest::current();
        QCOMPARE(digest.figures(PlanId).lastFileCount, qint64(3));
        QCOMPARE(digest.figures(PlanId).profile, QStringLiteral("tester"));
        QCOMPARE(
            digest.rest.value(QStringLiteral("accountSyncs")).toObject().value(QStringLiteral("A")).toInt(),
            1);
        QVERIFY(!digest.rest.contains(QStringLiteral("plans")));
        QVERIFY(!digest.anyRunning());
        QVERIFY(QFile::exists(StateDigest::path()));
        // Remembered, then the state changes: the next digest is the new state's.
        QCOMPARE(StateDigest::current().figures(PlanId).lastFileCount, qint64(3));
        storeState(stateWith(4));
        QCOMPARE(StateDigest::current().figures(PlanId).lastFileCount, qint64(4));
    }

    // Each plan's figures are found among many, from the state and from the memory, and a plan
    // without a record has those of a plan that never ran.
    void figuresOfEachOfManyPlans() {
        QJsonObject plans;
        QList<QUuid> ids;
        for (int i = 0; i < 50; ++i) {
            const QUuid id = QUuid::createUuid();
            const QString text = id.toString(QUuid::WithBraces).toLower();
            ids << id;
            plans.insert(text,
                         QJsonObject{{QStringLiteral("ID"), text},
                                     {QStringLiteral("Status"), 2},
                                     {QStringLiteral("LastFileCount"), i + 100},
                                     {QStringLiteral("LastRunMessage"), QStringLiteral("run %1").arg(i)}});
        }
        storeState(QJsonObject{{QStringLiteral("plans"), plans}});
        // The first pass takes the digest from the state, the second from its memory.
        for (int pass = 0; pass < 2; ++pass) {
            StateDigest::forgetRun();
            const StateDigest digest = StateDigest::current();
            QVERIFY(!digest.anyRunning());
            for (int i = ids.size() - 1; i >= 0; --i) {
                QCOMPARE(digest.figures(ids.at(i)).lastFileCount, qint64(i + 100));
                QCOMPARE(digest.figures(ids.at(i)).lastRunMessage, QStringLiteral("run %1").arg(i));
            }
            QCOMPARE(digest.figures(QUuid::createUuid()).lastFileCount, qint64(0));
            QVERIFY(digest.figures(QUuid::createUuid()).lastRunMessage.isEmpty());
        }
        QJsonObject running = plans.value(ids.at(17).toString(QUuid::WithBraces).toLower()).toObject();
        running.insert(QStringLiteral("Status"), int(ZUN::Info::Plan::PlanStatus::Running));
        plans.insert(ids.at(17).toString(QUuid::WithBraces).toLower(), running);
        storeState(QJsonObject{{QStringLiteral("plans"), plans}});
        QVERIFY(StateDigest::current().anyRunning());
    }

    // A memory that does not read (cut short, of another state, or with an entry that does not end
    // where the file does) is taken from the state again.
    void damagedMemoryIsRebuilt_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<bool>("longerText");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("header only") << 20 << false;
        QTest::newRow("cut in the entries") << -3 << false;
        QTest::newRow("a text longer than its entry") << -1 << true;
    }
    void damagedMemoryIsRebuilt() {
        QFETCH(int, keep);
        QFETCH(bool, longerText);
        storeState(stateWith(5));
        QCOMPARE(StateDigest::current().figures(PlanId).lastFileCount, qint64(5));
        StateDigest::forgetRun();
        QFile file(StateDigest::path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (longerText) {
            // After the tag, the version, the stamp and the two flags: the rest of the state as a
            // text, the count and the one plan's record (its id and its figures' offset). The
            // figures begin with two numbers and the last run's time.
            constexpr int RestAt = 4 + 4 + 1 + 6 * 8 + 4 + 1 + 1;
            const int tableAt =
                RestAt + 4 + 2 * int(qFromLittleEndian<quint32>(bytes.constData() + RestAt)) + 4;
            const int at = int(qFromLittleEndian<quint32>(bytes.constData() + tableAt + 16)) + 2 * 8;
            qToLittleEndian(quint32(1), bytes.data() + at);
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        } else {
            QVERIFY(file.resize(keep >= 0 ? keep : bytes.size() + keep));
        }
        file.close();
        QCOMPARE(StateDigest::current().figures(PlanId).lastFileCount, qint64(5));
    }

    // While the state's last change is not clearly past (here its time lies ahead), a file changed
    // again within the same tick could keep its stamp: the memory is taken only when the state's
    // checksum is the one it was taken from, and else made again from the state.
    void memoryOfAnUnsettledStateIsChecked() {
        storeState(stateWith(7));
        QFile state(Platform::Service::instance().state().path());
        QVERIFY(state.open(QIODevice::ReadWrite));
        QVERIFY(state.setFileTime(QDateTime::currentDateTimeUtc().addSecs(3600),
                                  QFileDevice::FileModificationTime));
        state.close();
        StateDigest::forgetRun();
        QCOMPARE(StateDigest::current().figures(PlanId).lastFileCount, qint64(7));
        constexpr int ChecksumAt = 4 + 4 + 1 + 6 * 8;
        QFile memory(StateDigest::path());
        QVERIFY(memory.open(QIODevice::ReadWrite));
        QByteArray bytes = memory.readAll();
        QCOMPARE(int(bytes.at(ChecksumAt + 4)), 0);
        const QByteArray checksum = bytes.mid(ChecksumAt, 4);
        for (int i = 0; i < 4; ++i)
            bytes[ChecksumAt + i] = char(~bytes.at(ChecksumAt + i));
        QVERIFY(memory.seek(0));
        QCOMPARE(memory.write(bytes), qint64(bytes.size()));
        memory.close();
        StateDigest::forgetRun();
        QCOMPARE(StateDigest::current().figures(PlanId).lastFileCount, qint64(7));
        QVERIFY(memory.open(QIODevice::ReadOnly));
        QCOMPARE(memory.readAll().mid(ChecksumAt, 4), checksum);
    }

    // A state that cannot be read is refused, whatever was remembered of the one before.
    void unreadableStateIsRefused() {
        storeState(stateWith(6));
        StateDigest::current();
        QFile state(Platform::Service::instance().state().path());
        QVERIFY(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
        state.write("{ not json");
        state.close();
        bool refused = false;
        try {
            StateDigest::current();
        } catch (const Platform::ServiceError&) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(state.remove());
    }
};

QTEST_GUILESS_MAIN(TestStateDigest)
#include "tst_statedigest.moc"
