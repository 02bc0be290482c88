#include "TestHome.h"

#include "platform/communication/v2/RepositoryData.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QJsonArray>
#include <QtTest>

using Platform::RepositoryStore;
using Platform::Service;
namespace Repo = ZUN::Common::Communication::V2::Repository;

namespace {

const QUuid Account(QStringLiteral("{6a1f0c3e-2b4d-4e5f-8a9b-0c1d2e3f4a5b}"));
const QUuid Docs(QStringLiteral("{1b2c3d4e-5f60-4718-9a0b-1c2d3e4f5a6b}"));
const QUuid Other(QStringLiteral("{7d8e9f00-1a2b-4c3d-8e4f-5a6b7c8d9e0f}"));
const QUuid Synced(QStringLiteral("{2c3d4e5f-6071-4829-8b1c-2d3e4f5a6b7c}"));
const QUuid Locked(QStringLiteral("{3d4e5f60-7182-493a-9c2d-3e4f5a6b7c8d}"));
const QUuid Unknown(QStringLiteral("{00000000-0000-4000-8000-000000000009}"));
const QDateTime Start(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
constexpr int ContentSize = 2000;

QString pathOf(int index) {
    return QStringLiteral("/d/f%1").arg(index, 4, 10, QLatin1Char('0'));
}

QList<RepositoryStore::Entry> content() {
    QList<RepositoryStore::Entry> list;
    for (int i = 0; i < ContentSize; ++i) {
        RepositoryStore::Entry entry;
        entry.path = pathOf(i);
        list.append(entry);
    }
    return list;
}

// Docs holds the generation Synced (needs nothing) and the encrypted Locked (needs a deep
// synchronisation); Other holds a copy of Synced's restore point.
void fillRepository() {
    QVERIFY(RepositoryStore::put(Account, QJsonObject()));
    const auto add = [](const QUuid& bunch, const QUuid& generation, int deepSync, bool encrypted) {
        const QJsonObject bunchRecord{{QStringLiteral("ID"), bunch.toString()},
                                      {QStringLiteral("DisplayName"), QStringLiteral("Set")}};
        const QJsonObject generationRecord{{QStringLiteral("ID"), generation.toString()},
                                           {QStringLiteral("DeepSync"), deepSync},
                                           {QStringLiteral("IsEncrypted"), encrypted}};
        const QJsonObject point{{QStringLiteral("StartDate"), Start.toString(Qt::ISODateWithMs)},
                                {QStringLiteral("GenerationId"), generation.toString()},
                                {QStringLiteral("DeepSync"), deepSync}};
        QString error;
        QVERIFY2(RepositoryStore::addRestorePoint(Account, bunchRecord, generationRecord, point, content(),
                                                  &error),
                 qPrintable(error));
    };
    add(Docs, Synced, 0, false);
    add(Docs, Locked, 1, true);
    add(Other, Synced, 0, false);
}

QJsonObject fields(const QUuid& bunch, const QUuid& generation = QUuid()) {
    QJsonObject fields{{Repo::Field::ConnectionId, Account.toString()},
                       {Repo::Field::BunchId, bunch.toString()}};
    if (!generation.isNull())
        fields.insert(Repo::Field::GenerationId, generation.toString());
    return fields;
}

QJsonObject pageFields(const QUuid& bunch, qint64 offset, qint64 limit) {
    QJsonObject page = fields(bunch, Synced);
    page.insert(Repo::Field::RestorePoint, Start.toString(Qt::ISODateWithMs));
    page.insert(Repo::Field::Offset, offset);
    page.insert(Repo::Field::Limit, limit);
    return page;
}

Platform::Outcome ask(const QUuid& command, const QJsonObject& fields) {
    return Service::instance().secondGeneration(command, fields);
}

// Bunch and generation ids of the repository, as "bunch/generation" texts.
QStringList layout() {
    QStringList found;
    for (const QJsonValue& bunch : RepositoryStore::get(Account).value(QStringLiteral("bunches")).toArray()) {
        const QString bunchId = QUuid(bunch.toObject().value(QStringLiteral("ID")).toString()).toString();
        for (const QJsonValue& generation : bunch.toObject().value(QStringLiteral("generations")).toArray())
            found.append(bunchId + QLatin1Char('/') +
                         QUuid(generation.toObject().value(QStringLiteral("ID")).toString()).toString());
        if (bunch.toObject().value(QStringLiteral("generations")).toArray().isEmpty())
            found.append(bunchId + QLatin1Char('/'));
    }
    return found;
}

const QStringList FullLayout{Docs.toString() + "/" + Synced.toString(),
                             Docs.toString() + "/" + Locked.toString(),
                             Other.toString() + "/" + Synced.toString()};

} // namespace

// The service's answers to the storage commands: content pages by position, the deep
// synchronisation of a generation that needs one, and removals that take exactly what they name.
class RepositoryDataTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        const QJsonObject account{{QStringLiteral("ID"), Account.toString(QUuid::WithBraces).toUpper()},
                                  {QStringLiteral("DisplayName"), QStringLiteral("Local")},
                                  {QStringLiteral("Type"), 1}};
        QDir().mkpath(ZUN::Defines::AppPath::to().accounts());
        QVERIFY(Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') +
                                                    Account.toString(QUuid::WithBraces).toLower() +
                                                    QStringLiteral(".json"),
                                                account));
    }
    void init() { fillRepository(); }

    void contentPages_data() {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("answeredOffset");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("first page") << qint64(0) << qint64(500) << 0 << 0 << 500;
        QTest::newRow("a page far down") << qint64(1500) << qint64(500) << 1500 << 1500 << 500;
        QTest::newRow("the last, short page") << qint64(1800) << qint64(500) << 1800 << 1800 << 200;
        QTest::newRow("past the end") << qint64(ContentSize) << qint64(500) << ContentSize << 0 << 0;
        QTest::newRow("negative offset: from the top, said so") << qint64(-7) << qint64(3) << 0 << 0 << 3;
        QTest::newRow("no limit: nothing") << qint64(0) << qint64(0) << 0 << 0 << 0;
    }
    void contentPages() {
        QFETCH(qint64, offset);
        QFETCH(qint64, limit);
        QFETCH(int, answeredOffset);
        QFETCH(int, first);
        QFETCH(int, count);
        const Platform::Outcome outcome = ask(Repo::GetContent::CommandId, pageFields(Docs, offset, limit));
        QCOMPARE(outcome.status, 2);
        Repo::GetContent::Response response;
        QVERIFY(response.fromJson(outcome.reply));
        QCOMPARE(response.offset(), answeredOffset);
        QCOMPARE(response.objects().size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(response.objects().at(i).path(), pathOf(first + i));
    }

    void requestsAboutNothingAreRefused_data() {
        QTest::addColumn<QUuid>("command");
        QTest::addColumn<QJsonObject>("request");
        QTest::newRow("restore points of an unknown generation")
            << Repo::GetRestorePointList::CommandId << fields(Docs, Unknown);
        QTest::newRow("content of an unknown bunch")
            << Repo::GetContent::CommandId << pageFields(Unknown, 0, 5);
        QTest::newRow("removal of an unknown bunch") << Repo::RemoveDataBunch::CommandId << fields(Unknown);
        QTest::newRow("removal of a generation of another bunch")
            << Repo::RemoveDataGeneration::CommandId << fields(Other, Locked);
        QJsonObject notUuid = fields(Docs);
        notUuid.insert(Repo::Field::GenerationId, QStringLiteral("latest"));
        QTest::newRow("removal of a generation that is no UUID")
            << Repo::RemoveDataGeneration::CommandId << notUuid;
        QTest::newRow("deep sync of a generation that needs none")
            << Repo::StartDeepSync::CommandId << fields(Docs, Synced);
        QTest::newRow("deep sync of an encrypted generation without its password")
            << Repo::StartDeepSync::CommandId << fields(Docs, Locked);
    }
    void requestsAboutNothingAreRefused() {
        QFETCH(QUuid, command);
        QFETCH(QJsonObject, request);
        const Platform::Outcome outcome = ask(command, request);
        QCOMPARE(outcome.status, 3);
        QVERIFY(!outcome.message.isEmpty());
        QCOMPARE(layout(), FullLayout);
    }

    void removalsTakeWhatTheyName() {
        QCOMPARE(ask(Repo::RemoveDataGeneration::CommandId, fields(Docs, Synced)).status, 2);
        QCOMPARE(layout(), (QStringList{Docs.toString() + "/" + Locked.toString(),
                                        Other.toString() + "/" + Synced.toString()}));
        // The same generation id in the other bunch keeps its content.
        QCOMPARE(ask(Repo::GetContent::CommandId, pageFields(Other, 0, 1)).status, 2);
        QCOMPARE(ask(Repo::GetContent::CommandId, pageFields(Docs, 0, 1)).status, 3);
        QCOMPARE(ask(Repo::RemoveDataGeneration::CommandId, fields(Docs, Locked)).status, 2);
        QCOMPARE(layout(), (QStringList{Docs.toString() + "/", Other.toString() + "/" + Synced.toString()}));
        QCOMPARE(ask(Repo::RemoveDataBunch::CommandId, fields(Other)).status, 2);
        QCOMPARE(layout(), QStringList{Docs.toString() + "/"});
        QCOMPARE(ask(Repo::GetContent::CommandId, pageFields(Other, 0, 1)).status, 3);
    }

    void deepSyncOfAnEncryptedGenerationWithItsPassword() {
        QJsonObject request = fields(Docs, Locked);
        request.insert(Repo::Field::Password, QStringLiteral("secret"));
        QCOMPARE(ask(Repo::StartDeepSync::CommandId, request).status, 2);
        const Platform::Outcome points = ask(Repo::GetRestorePointList::CommandId, fields(Docs, Locked));
        Repo::GetRestorePointList::Response list;
        QVERIFY(list.fromJson(points.reply));
        QCOMPARE(list.restorePointList().size(), 1);
        QCOMPARE(list.restorePointList().at(0).deepSync(), 0);
        // Done once, it is needed no more.
        QCOMPARE(ask(Repo::StartDeepSync::CommandId, request).status, 3);
    }
};

QTEST_GUILESS_MAIN(RepositoryDataTest)
#include "tst_repositorydata.moc"
