/*
 * Fills a temporary home with twelve plan files, eight service records and one damaged plan file,
 * then asks the service for the same data as rows, as JSON and as XML and compares the answers.
 * The files are in place before a test first calls the service, and the tests after that only
 * query it. The plan's id text ties everything together: it names the plan file and is the key of
 * the record and of the expected XML.
 */
#include "TestHome.h"

#include "platform/communication/PlanListAnswer.h"
#include "platform/communication/PlansXmlAnswer.h"
#include "platform/communication/Sync.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Platform::PlanStore;
using ZUN::Common::Communication::PlanListAnswer;
using ZUN::Common::Communication::PlansXmlAnswer;
using ZUN::Common::Communication::Commands::Sync;

namespace {

// True only if the file opened and write() took every byte, so a short write fails the setup
// instead of leaving a damaged plan by accident.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString planPath(const QUuid& id) {
    return ZUN::Defines::AppPath::to().plans() + QLatin1Char('/') + PlanStore::idText(id) +
           QStringLiteral(".zun");
}

// The time 21:30 is set whether or not the schedule is enabled, so a disabled schedule still
// carries a time.
QByteArray backupXml(const QUuid& id, const QString& name, bool scheduled) {
    ZUN::Info::Plan::BackupFile plan;
    plan.setId(id);
    plan.setName(name);
    plan.setStorage(QUuid(QStringLiteral("{6a7b8c9d-0e1f-4a2b-8c3d-4e5f60718293}")));
    plan.schedule().setEnable(scheduled);
    plan.schedule().setOccursAt(QTime(21, 30));
    return plan.toXml().toUtf8();
}

QByteArray restoreXml(const QUuid& id, const QString& name) {
    ZUN::Info::Plan::RestoreFile plan;
    plan.setId(id);
    plan.setName(name);
    return plan.toXml().toUtf8();
}

// The values a program reads of each plan, as text, the same whether the list holds rows or JSON.
QStringList readValues(const PlanListAnswer& list) {
    // One line of text per plan lets a failed comparison show which plan differs. The test names
    // hold no percent markers, which a later arg() would replace.
    QStringList values;
    for (int i = 0; i < list.size(); ++i)
        values << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(list.id(i), list.name(i))
                      .arg(list.type(i))
                      .arg(list.subtype(i))
                      .arg(list.status(i))
                      .arg(list.lastRunStatus(i))
                      .arg(list.lastRunTime(i));
    return values;
}

} // namespace

// The classic plan list and every plan's XML, answered as the rows and the plan files the service
// hands over in the program's process, say what the JSON answers say, value for value, over plans
// of every kind, with and without records, with odd names and a damaged plan file among them.
class TestClassicPlanAnswers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Comes first, so that the folders created and written below lie in the temporary home.
        useTemporaryHome();
        QVERIFY(QDir().mkpath(ZUN::Defines::AppPath::to().plans()));
        QVERIFY(QDir().mkpath(ZUN::Defines::AppPath::to().service()));
        QJsonObject records;
        // Chosen to need escaping in XML or JSON, to hold non-Latin letters, to be empty, and to
        // repeat, so a name cannot serve as a key. With twelve plans the list is used twice.
        const QStringList names{QStringLiteral("Documents"),
                                QStringLiteral("Mail & <archive> \"2024\""),
                                QStringLiteral("\u00e9t\u00e9 \u65e5\u672c"),
                                QStringLiteral("tab\there"),
                                QString(),
                                QStringLiteral("Documents")};
        for (int i = 0; i < 12; ++i) {
            const QUuid id = QUuid::createUuid();
            const QString name = names.at(i % names.size());
            // Plans 3, 7 and 11 are restore plans. Of the backup plans the even ones are
            // scheduled, while 1, 5 and 9 are not.
            const QByteArray xml = i % 4 == 3 ? restoreXml(id, name) : backupXml(id, name, i % 2 == 0);
            QVERIFY(writeFile(planPath(id), xml));
            // Must stay before the continue below: plans without a record still have a file and
            // belong in the XML answer.
            m_xml.insert(PlanStore::idText(id), QString::fromUtf8(xml));
            // Skips the record of plans 2, 5, 8 and 11.
            if (i % 3 == 2)
                continue; // a plan file without a record: a plan that never ran
            // The values vary on purpose: only plan 4 has status 1, the last run status covers 0
            // to 4, and "Order" falls from 12 to 2 as the plans are created, so file order and
            // stored order differ.
            QJsonObject record{
                {QStringLiteral("ID"), PlanStore::idText(id)},
                {QStringLiteral("Status"), i == 4 ? 1 : 2},
                {QStringLiteral("LastRunStatus"), i % 5},
                {QStringLiteral("Created"), QStringLiteral("2026-01-0%1T00:00:00.000Z").arg(i % 3 + 1)},
                {QStringLiteral("Order"), 12 - i},
                {QStringLiteral("Profile"), QStringLiteral("user%1").arg(i % 2)},
                {QStringLiteral("LastUploadedSize"), 1.5 * i}};
            // Plans 0, 4, 6 and 10 get run details; 1, 3, 7 and 9 have a record without a last run
            // time. Plans 0 and 10 share the time 04:05:00.
            if (i % 2 == 0) {
                record.insert(QStringLiteral("LastRunTime"),
                              QStringLiteral("2026-02-03T04:05:0%1.000Z").arg(i % 10));
                record.insert(QStringLiteral("LastDuration"), 40 + i);
                record.insert(QStringLiteral("LastFileCount"), 1000 + i);
                record.insert(QStringLiteral("LastRunMessage"), QStringLiteral("done \"%1\"").arg(i));
            }
            records.insert(PlanStore::idText(id), record);
        }
        // A plan file that does not read as the plan it names is in neither answer.
        QVERIFY(writeFile(planPath(QUuid::createUuid()), QByteArrayLiteral("<Plan><Type>0</Type>")));
        // "planOrder" is 12, the highest "Order" given out above.
        QVERIFY(writeFile(
            ZUN::Defines::AppPath::to().service() + QStringLiteral("/state.json"),
            QJsonDocument(QJsonObject{{QStringLiteral("plans"), records}, {QStringLiteral("planOrder"), 12}})
                .toJson()));
    }

    void listRowsAreTheJsonList() {
        QJsonArray json;
        for (const QJsonObject& info : Platform::Service::instance().parts().plans().infoList(false))
            json.append(info);
        // Twelve, not thirteen: the damaged file adds no entry. The fixed count also stops two
        // empty lists from passing as equal.
        QCOMPARE(json.size(), 12);
        const PlanListAnswer rows(Platform::Service::instance().parts().plans().classicRows());
        QCOMPARE(rows.list(), json);
        // The single-value readers are compared as well, because list() could be right while one
        // of them reads the wrong column.
        QCOMPARE(readValues(rows), readValues(PlanListAnswer(json)));
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.info(i), json.at(i).toObject());
    }

    // The service hands the list over as its rows; asked for JSON, it answers the same list.
    void serviceAnswersTheSameBothWays() {
        const QPair<bool, PlanListAnswer> answer = Sync::getPlansListAnswer();
        QVERIFY(answer.first);
        QJsonObject data;
        // Asks the same service by request name for JSON, which gives the answer to hold the typed
        // one against.
        QVERIFY(Platform::Service::instance().query(QStringLiteral("getPlansList"),
                                                    QStringLiteral("PlanGetList"), QJsonObject(), &data));
        QCOMPARE(answer.second.toJson(), data);
        QCOMPARE(Sync::getPlansList().second, data.value(QStringLiteral("planList")).toArray());
    }

    void plansXmlAreThePlanFiles() {
        const QPair<bool, PlansXmlAnswer> answer = Sync::getPlansXmlAnswer();
        QVERIFY(answer.first);
        // Built from the texts written in the setup and not from a service answer, so it is an
        // independent expectation.
        QJsonObject expected;
        for (auto it = m_xml.constBegin(); it != m_xml.constEnd(); ++it) {
            QVERIFY(answer.second.contains(it.key()));
            QCOMPARE(answer.second.xml(it.key()), it.value());
            expected.insert(it.key(), it.value());
        }
        // The loop proves that no plan is missing; comparing whole objects also proves that there
        // is no extra one, such as the damaged file.
        QCOMPARE(answer.second.toJson(), expected);
        QCOMPARE(Platform::Service::instance().parts().plans().xmlByIdText(), expected);
        // For an id that no plan has, contains() is false and xml() gives an empty text rather
        // than failing.
        QVERIFY(!answer.second.contains(PlanStore::idText(QUuid::createUuid())));
        QCOMPARE(answer.second.xml(PlanStore::idText(QUuid::createUuid())), QString());
        const PlansXmlAnswer fromJson(expected);
        for (auto it = m_xml.constBegin(); it != m_xml.constEnd(); ++it)
            QCOMPARE(fromJson.xml(it.key()), answer.second.xml(it.key()));
    }

private:
    // Plan id text to the exact XML written to its file, filled once in initTestCase().
    QMap<QString, QString> m_xml;
};

QTEST_GUILESS_MAIN(TestClassicPlanAnswers)
#include "tst_classicplananswers.moc"
