/*
 * Sends storage requests to the service in this process through ask() and checks the status,
 * message and reply that come back. Before each test function and each of its data rows, init()
 * empties the account and has fillRepository() build the same two bunches again, so a test may
 * remove or change what it needs. Effects are read back in two ways: by further requests, and by
 * layout() and deepSyncStates(), which go past the commands to the stored records. The expected
 * layouts depend on the order in which fillRepository() adds the generations.
 */
#include "TestHome.h"

#include "platform/communication/v2/Repository.h"
#include "platform/communication/v2/RepositoryData.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/Service.h"
#include "platform/storage/Generation.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Platform::RepositoryStore;
using Platform::Service;
using ZUN::Info::Repository::PasswordVerifier;
namespace Repo = ZUN::Common::Communication::V2::Repository;

namespace {

// The ids are fixed rather than created per run, so that the expected layouts further down can be
// written as constants.
const QUuid Account(QStringLiteral("{6a1f0c3e-2b4d-4e5f-8a9b-0c1d2e3f4a5b}"));
const QUuid Docs(QStringLiteral("{1b2c3d4e-5f60-4718-9a0b-1c2d3e4f5a6b}"));
const QUuid Other(QStringLiteral("{7d8e9f00-1a2b-4c3d-8e4f-5a6b7c8d9e0f}"));
// Stored under two bunches, so a lookup by generation id alone could hit the wrong bunch.
const QUuid Synced(QStringLiteral("{2c3d4e5f-6071-4829-8b1c-2d3e4f5a6b7c}"));
const QUuid Locked(QStringLiteral("{3d4e5f60-7182-493a-9c2d-3e4f5a6b7c8d}"));
const QUuid Checked(QStringLiteral("{4e5f6071-8293-4a4b-8d3e-4f5a6b7c8d9e}"));
const QUuid Malformed(QStringLiteral("{5f607182-93a4-4b5c-9e4f-5a6b7c8d9eaf}"));
// Mixed case and letters outside ASCII give the upper-case row a really different text: toUpper()
// makes it "GRÜSSE, KATZE", one character longer.
const QString Password = QStringLiteral("Grüße, Katze");
// A well-formed UUID that no record carries, so a refusal comes from the lookup and not from
// reading the id.
const QUuid Unknown(QStringLiteral("{00000000-0000-4000-8000-000000000009}"));
// The 890 milliseconds are there to be lost: requests name a restore point by this time, and
// Qt::ISODate in place of Qt::ISODateWithMs would write 05:06:07 and name another moment.
const QDateTime Start(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
// Four pages of 500. The highest index is 1999, which fits the four digits of pathOf().
constexpr int ContentSize = 2000;

// Padding with zeros makes the order of the texts the order of the numbers: 7 gives /d/f0007 and
// 10 gives /d/f0010. Without it f10 would sort before f7, and the position in a page would no
// longer equal the index.
QString pathOf(int index) {
    return QStringLiteral("/d/f%1").arg(index, 4, 10, QLatin1Char('0'));
}

// Sets nothing but the path and leaves the entry's other members at their defaults. The list is
// already in path order, so the object at position n of the whole content is pathOf(n).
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
// synchronisation, recorded without a password verifier); Other holds a copy of Synced's restore
// point, the encrypted Checked with a verifier of Password and Malformed with an unusable one.
void fillRepository() {
    // Putting an empty object clears the account; without it the generations of the preceding test
    // would mix with the new ones.
    QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
    // QVERIFY2 in here returns from the lambda alone: a failed add marks the test as failed, but
    // the adds after it still run.
    const auto add = [](const QUuid& bunch, const QUuid& generation, int deepSync, bool encrypted,
                        const QJsonValue& verifier = QJsonValue::Undefined) {
        // The same record goes in with each add to a bunch; the first one creates the bunch and
        // later ones find it by its ID.
        const QJsonObject bunchRecord{{QStringLiteral("ID"), bunch.toString()},
                                      {QStringLiteral("DisplayName"), QStringLiteral("Set")}};
        QJsonObject generationRecord{{QStringLiteral("ID"), generation.toString()},
                                     {QStringLiteral("DeepSync"), deepSync},
                                     {QStringLiteral("IsEncrypted"), encrypted}};
        // Without a verifier the key is left out altogether and not stored as null, which is the
        // form Locked has to have.
        if (!verifier.isUndefined())
            generationRecord.insert(QStringLiteral("PasswordVerifier"), verifier);
        // The state stands both here and in the generation's record, so a deep synchronisation has
        // two places to bring up to date.
        const QJsonObject point{{QStringLiteral("StartDate"), Start.toString(Qt::ISODateWithMs)},
                                {QStringLiteral("GenerationId"), generation.toString()},
                                {QStringLiteral("DeepSync"), deepSync}};
        QString error;
        QVERIFY2(Platform::Service::instance().parts().repository().addRestorePoint(
                     Account, bunchRecord, generationRecord, point, content(), &error),
                 qPrintable(error));
    };
    add(Docs, Synced, 0, false);
    add(Docs, Locked, 1, true);
    add(Other, Synced, 0, false);
    // The derived object holds the Key and Salt texts that generationListLeavesTheVerifierOut()
    // later searches the reply for.
    add(Other, Checked, 1, true, PasswordVerifier::derive(Password).toJson());
    // An object is present, so this is not the case without a verifier, but it has neither Key nor
    // Salt to compare a password with.
    add(Other, Malformed, 1, true, QJsonObject{{QStringLiteral("Iterations"), 1}});
}

// A null generation leaves its field out, for the commands that name a bunch alone. An id that is
// no UUID cannot be passed through here; a test inserts such a text itself.
QJsonObject fields(const QUuid& bunch, const QUuid& generation = QUuid()) {
    QJsonObject fields{{Repo::Field::ConnectionId, Account.toString()},
                       {Repo::Field::BunchId, bunch.toString()}};
    if (!generation.isNull())
        fields.insert(Repo::Field::GenerationId, generation.toString());
    return fields;
}

// The generation is fixed to Synced, which both bunches hold at first, so changing the bunch alone
// shows whether the two copies are kept apart.
QJsonObject pageFields(const QUuid& bunch, qint64 offset, qint64 limit) {
    QJsonObject page = fields(bunch, Synced);
    page.insert(Repo::Field::RestorePoint, Start.toString(Qt::ISODateWithMs));
    page.insert(Repo::Field::Offset, offset);
    page.insert(Repo::Field::Limit, limit);
    return page;
}

// The tests take status 2 of the outcome as done, with the answer in reply, and status 3 as
// refused, with the reason in message.
Platform::Outcome ask(const QUuid& command, const QJsonObject& fields) {
    return Service::instance().secondGeneration(command, fields);
}

// Bunch and generation ids of the repository, as "bunch/generation" texts.
QStringList layout() {
    // Keeps the stored order, so comparing two layouts checks order as well as presence.
    QStringList found;
    for (const QJsonValue& bunch : Platform::Service::instance()
                                       .parts()
                                       .repository()
                                       .get(Account)
                                       .value(QStringLiteral("bunches"))
                                       .toArray()) {
        // Reading the text as a QUuid and writing it again gives lower case and braces, however
        // the record spells the id, so it can be compared with toString() of the constants.
        const QString bunchId = QUuid(bunch.toObject().value(QStringLiteral("ID")).toString()).toString();
        for (const QJsonValue& generation : bunch.toObject().value(QStringLiteral("generations")).toArray())
            found.append(bunchId + QLatin1Char('/') +
                         QUuid(generation.toObject().value(QStringLiteral("ID")).toString()).toString());
        // A bunch without generations gives "bunch/", which tells a bunch that was emptied from
        // one that was removed.
        if (bunch.toObject().value(QStringLiteral("generations")).toArray().isEmpty())
            found.append(bunchId + QLatin1Char('/'));
    }
    return found;
}

// In the order of the adds. Constants of one source file are initialised from top to bottom, so
// this has to stay below the ids it is built from, and FullLayout below this.
const QStringList OtherLayout{Other.toString() + "/" + Synced.toString(),
                              Other.toString() + "/" + Checked.toString(),
                              Other.toString() + "/" + Malformed.toString()};
const QStringList FullLayout =
    QStringList{Docs.toString() + "/" + Synced.toString(), Docs.toString() + "/" + Locked.toString()} +
    OtherLayout;

// The deep-synchronisation state of the generation's record and of its restore point, as stored.
QList<int> deepSyncStates(const QUuid& bunch, const QUuid& generation) {
    // The record's state comes first, then one for each restore point: {1, 1} for Locked as filled
    // in. The list stays empty if nothing matches. A missing DeepSync reads as 0, the same as a
    // state that needs nothing.
    QList<int> states;
    for (const QJsonValue& bunchValue : Platform::Service::instance()
                                            .parts()
                                            .repository()
                                            .get(Account)
                                            .value(QStringLiteral("bunches"))
                                            .toArray()) {
        if (QUuid(bunchValue.toObject().value(QStringLiteral("ID")).toString()) != bunch)
            continue;
        for (const QJsonValue& value : bunchValue.toObject().value(QStringLiteral("generations")).toArray()) {
            const QJsonObject record = value.toObject();
            if (QUuid(record.value(QStringLiteral("ID")).toString()) != generation)
                continue;
            states.append(record.value(QStringLiteral("DeepSync")).toInt());
            for (const QJsonValue& point : record.value(QStringLiteral("restorePoints")).toArray())
                states.append(point.toObject().value(QStringLiteral("DeepSync")).toInt());
        }
    }
    return states;
}

} // namespace

// The service's answers to the storage commands: content pages by position, the deep
// synchronisation of a generation that needs one, and removals that take exactly what they name.
class RepositoryDataTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Comes before the first AppPath call, so that the paths below are asked for after the
        // change of home.
        useTemporaryHome();
        // The record spells the id in upper case and the file name below in lower case, so
        // comparing them as plain text would not match the two.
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
        // Kept apart from the offset asked for, because the reply names the position it really
        // began at: -7 is answered as 0.
        QTest::addColumn<int>("answeredOffset");
        // Index of the first expected object; without meaning where count is 0.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("first page") << qint64(0) << qint64(500) << 0 << 0 << 500;
        QTest::newRow("a page far down") << qint64(1500) << qint64(500) << 1500 << 1500 << 500;
        // 1800 + 500 would end at 2300, but the content ends at 2000, which leaves 200 objects.
        QTest::newRow("the last, short page") << qint64(1800) << qint64(500) << 1800 << 1800 << 200;
        // One past the last index, 1999. This is an empty page with status 2, not a refusal, and
        // the offset comes back unchanged.
        QTest::newRow("past the end") << qint64(ContentSize) << qint64(500) << ContentSize << 0 << 0;
        // The limit counts from the corrected start: three objects, f0000 to f0002, and not a page
        // shortened by the 7 positions before the beginning.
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
        // Checked before the loop, which would otherwise reach past the end of a shorter list.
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
        // Locked exists, but in Docs. The removal has to match both ids, or it would take a
        // generation the request did not place there.
        QTest::newRow("removal of a generation of another bunch")
            << Repo::RemoveDataGeneration::CommandId << fields(Other, Locked);
        // Has a generation field with a text that is no UUID. Were it treated like a missing one,
        // the request would name the bunch alone.
        QJsonObject notUuid = fields(Docs);
        notUuid.insert(Repo::Field::GenerationId, QStringLiteral("latest"));
        QTest::newRow("removal of a generation that is no UUID")
            << Repo::RemoveDataGeneration::CommandId << notUuid;
        QTest::newRow("deep sync of a generation that needs none")
            << Repo::StartDeepSync::CommandId << fields(Docs, Synced);
        // fields() puts no password in, and Locked has no verifier: a password is asked for even
        // where none could be checked.
        QTest::newRow("deep sync of an encrypted generation without its password")
            << Repo::StartDeepSync::CommandId << fields(Docs, Locked);
    }
    void requestsAboutNothingAreRefused() {
        QFETCH(QUuid, command);
        QFETCH(QJsonObject, request);
        const Platform::Outcome outcome = ask(command, request);
        QCOMPARE(outcome.status, 3);
        QVERIFY(!outcome.message.isEmpty());
        // A refused removal must not have taken part of the data before it failed.
        QCOMPARE(layout(), FullLayout);
    }

    // One sequence: each removal starts from what the one before it left, so the steps cannot be
    // reordered without changing the expected layouts.
    void removalsTakeWhatTheyName() {
        QCOMPARE(ask(Repo::RemoveDataGeneration::CommandId, fields(Docs, Synced)).status, 2);
        QCOMPARE(layout(), QStringList{Docs.toString() + "/" + Locked.toString()} + OtherLayout);
        // The same generation id in the other bunch keeps its content.
        QCOMPARE(ask(Repo::GetContent::CommandId, pageFields(Other, 0, 1)).status, 2);
        QCOMPARE(ask(Repo::GetContent::CommandId, pageFields(Docs, 0, 1)).status, 3);
        // Takes the last generation of Docs. The bunch itself stays, as the "Docs/" entry of the
        // next layout shows.
        QCOMPARE(ask(Repo::RemoveDataGeneration::CommandId, fields(Docs, Locked)).status, 2);
        QCOMPARE(layout(), QStringList{Docs.toString() + "/"} + OtherLayout);
        // Removing a bunch takes its three generations along, so the content of its copy of Synced
        // is refused below.
        QCOMPARE(ask(Repo::RemoveDataBunch::CommandId, fields(Other)).status, 2);
        QCOMPARE(layout(), QStringList{Docs.toString() + "/"});
        QCOMPARE(ask(Repo::GetContent::CommandId, pageFields(Other, 0, 1)).status, 3);
    }

    // The password is checked where the generation holds a verifier; where it holds none any
    // password is taken, as before verifiers were kept. A refusal leaves the generation needing it.
    void deepSyncOfAnEncryptedGeneration_data() {
        QTest::addColumn<QUuid>("bunch");
        QTest::addColumn<QUuid>("generation");
        QTest::addColumn<QString>("password");
        // The expected message; empty means that the synchronisation goes through.
        QTest::addColumn<QString>("refusal");
        const QString mismatch = QStringLiteral("The password does not match the generation's encryption");
        QTest::newRow("no verifier: any password") << Docs << Locked << QStringLiteral("secret") << QString();
        QTest::newRow("verifier: its password") << Other << Checked << Password << QString();
        QTest::newRow("verifier: another password")
            << Other << Checked << QStringLiteral("secret") << mismatch;
        QTest::newRow("verifier: the password in other case")
            << Other << Checked << Password.toUpper() << mismatch;
        QTest::newRow("verifier: the password and more") << Other << Checked << Password + "!" << mismatch;
        QTest::newRow("unusable verifier: nothing matches") << Other << Malformed << Password << mismatch;
        QTest::newRow("verifier: no password")
            << Other << Checked << QString()
            << QStringLiteral("The generation is encrypted: its password is needed");
    }
    void deepSyncOfAnEncryptedGeneration() {
        QFETCH(QUuid, bunch);
        QFETCH(QUuid, generation);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        QJsonObject request = fields(bunch, generation);
        // The row without a password sends no field at all instead of an empty text.
        if (!password.isEmpty())
            request.insert(Repo::Field::Password, password);
        const Platform::Outcome outcome = ask(Repo::StartDeepSync::CommandId, request);
        QCOMPARE(outcome.status, refusal.isEmpty() ? 2 : 3);
        QCOMPARE(outcome.message, refusal);
        // Success sets both stored states to 0; a refusal leaves both at the 1 they were filled
        // with.
        const int state = refusal.isEmpty() ? 0 : 1;
        QCOMPARE(deepSyncStates(bunch, generation), (QList<int>{state, state}));
        // Asks for the state a second time through the service, so the reply and the stored record
        // are shown to agree.
        const Platform::Outcome points = ask(Repo::GetRestorePointList::CommandId, fields(bunch, generation));
        Repo::GetRestorePointList::Response list;
        QVERIFY(list.fromJson(points.reply));
        QCOMPARE(list.restorePointList().size(), 1);
        QCOMPARE(list.restorePointList().at(0).deepSync(), state);
        QCOMPARE(layout(), FullLayout);
        if (refusal.isEmpty()) {
            // Done once, it is needed no more.
            const Platform::Outcome again = ask(Repo::StartDeepSync::CommandId, request);
            // The right password does not help now: the state is already 0, which is refused as
            // for Synced.
            QCOMPARE(again.status, 3);
            QCOMPARE(again.message, QStringLiteral("The generation does not need a deep synchronisation"));
        }
    }

    // The verifier stays in the repository: the generation list the programs read has none of it.
    void generationListLeavesTheVerifierOut() {
        // The lambda lets the return leave both loops at once; it gives an empty object if Checked
        // or its verifier is not stored.
        const QJsonObject stored = [] {
            for (const QJsonValue& bunch : Platform::Service::instance()
                                               .parts()
                                               .repository()
                                               .get(Account)
                                               .value(QStringLiteral("bunches"))
                                               .toArray())
                for (const QJsonValue& generation :
                     bunch.toObject().value(QStringLiteral("generations")).toArray())
                    if (QUuid(generation.toObject().value(QStringLiteral("ID")).toString()) == Checked)
                        return generation.toObject().value(QStringLiteral("PasswordVerifier")).toObject();
            return QJsonObject();
        }();
        const QString key = stored.value(QStringLiteral("Key")).toString();
        const QString salt = stored.value(QStringLiteral("Salt")).toString();
        // Without a stored key and salt the search of the reply would prove nothing.
        QVERIFY(!key.isEmpty() && !salt.isEmpty());
        const Platform::Outcome outcome = ask(Repo::GetGenerationList::CommandId, fields(Other));
        QCOMPARE(outcome.status, 2);
        // The reply is searched as one text, so a verifier would be found at whatever depth it
        // stood.
        const QByteArray reply = QJsonDocument(outcome.reply).toJson(QJsonDocument::Compact);
        // Shows that Checked is listed, so that the missing verifier is not merely a missing
        // generation. The id without braces is found in either spelling.
        QVERIFY(reply.contains(Checked.toString(QUuid::WithoutBraces).toLatin1()));
        QVERIFY(!reply.contains("PasswordVerifier"));
        QVERIFY(!reply.contains(key.toLatin1()));
        QVERIFY(!reply.contains(salt.toLatin1()));
        Repo::GetGenerationList::Response list;
        QVERIFY(list.fromJson(outcome.reply));
        // Synced, Checked and Malformed; the last one's unusable verifier has to stay out as well.
        QCOMPARE(list.generationList().size(), 3);
        for (const ZUN::Info::Repository::Generation& generation : list.generationList())
            QVERIFY(generation.passwordVerifier().isNull());
    }
};

// Runs the tests under a QCoreApplication, without a display. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(RepositoryDataTest)
#include "tst_repositorydata.moc"
