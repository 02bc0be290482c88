#include "TestHome.h"

#include "platform/plan/PlanObject.h"
#include "platform/storage/Bunch.h"
#include "platform/storage/Connection.h"
#include "platform/storage/ContentObject.h"
#include "platform/storage/DriveShares.h"
#include "platform/storage/Generation.h"
#include "platform/storage/RestorePoint.h"
#include "platform/storage/RestorePointPath.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QtTest>

using namespace ZUN::Info;

namespace {

// The records travel between the service and the programs as JSON; what one side writes the other
// must read back whole, through a real text encoding as on the wire.
template <typename Record> Record throughText(const Record& record) {
    const QByteArray text = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    return Record::fromJson(QJsonDocument::fromJson(text).object());
}

QString writeTable(const QTemporaryDir& dir, const QByteArray& json) {
    const QString path = dir.filePath(QStringLiteral("driveShares.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
    return path;
}

} // namespace

// Service records of plans, accounts and repositories, and the drive-share path mapping.
class StorageRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    void recordsSurviveTheirJsonForm() {
        const QDateTime utc(QDate(2024, 3, 5), QTime(13, 7, 33, 120), Qt::UTC);

        const Storage::Connection connection(QUuid::createUuid(), QStringLiteral("My S3"),
                                             KOR::Cloud::Type::Wasabi);
        QCOMPARE(throughText(connection), connection);

        const Repository::Bunch bunch(QUuid::createUuid(), QStringLiteral("Documents"));
        QCOMPARE(throughText(bunch), bunch);

        Repository::Generation generation;
        generation.setId(QUuid::createUuid());
        generation.setFirstRestorePoint(utc);
        generation.setLastRestorePoint(utc.addDays(3));
        generation.setWarningCount(2);
        generation.setErrorCount(-1);
        generation.setDeepSync(1);
        generation.setIsEncrypted(true);
        generation.setHint(QString::fromLatin1(QByteArray("hint").toBase64()));
        generation.setPasswordVerifier(Repository::PasswordVerifier::derive(QStringLiteral("secret")));
        const Repository::Generation readGeneration = throughText(generation);
        QCOMPARE(readGeneration, generation);
        QVERIFY(readGeneration.passwordVerifier().matches(QStringLiteral("secret")));
        QCOMPARE(readGeneration.firstRestorePoint().timeSpec(), Qt::UTC);

        Repository::RestorePoint point;
        point.setStartDate(utc);
        point.setGenerationId(generation.id());
        point.setBackupType(2);
        point.setStatus(1);
        point.setDeepSync(2);
        point.setIsEncrypted(true);
        point.setType(2);
        const Repository::RestorePoint readPoint = throughText(point);
        QCOMPARE(readPoint, point);
        QCOMPARE(readPoint.startDate().time().msec(), 120);

        const Repository::RestorePointPath path(QStringLiteral("/home/user/Ünï code.txt"));
        QCOMPARE(throughText(path), path);

        const Repository::ContentObject object(QStringLiteral("/home/user"), QStringLiteral("Folder"));
        QCOMPARE(throughText(object), object);
    }

    // A page of content objects has, object by object, the JSON form each has alone, whatever
    // characters the paths hold.
    void contentPageIsEachObjectsForm_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("none") << QStringList();
        QTest::newRow("plain") << QStringList{"/home/user", "/home/user/a.txt", ""};
        QTest::newRow("quotes and backslashes") << QStringList{"/a \"b\"", "C:\\dir\\", "\\\"\\"};
        QTest::newRow("control characters")
            << QStringList{QStringLiteral("/tab\there"), QStringLiteral("/line\nbreak\r"),
                           QString(QChar(0)) + QStringLiteral("/nul"), QStringLiteral("/bell\x07\x1f")};
        QTest::newRow("beyond ASCII")
            << QStringList{QStringLiteral("/home/user/Ünï code.txt"),
                           QString::fromUtf8("/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x93\x81")};
        QTest::newRow("half of a surrogate pair")
            << QStringList{QStringLiteral("/fine"), QString(QChar(0xd800)) + QStringLiteral("/high"),
                           QStringLiteral("/low") + QChar(0xdc00)};
    }
    void contentPageIsEachObjectsForm() {
        QFETCH(QStringList, paths);
        QList<Repository::ContentObject> objects;
        QJsonArray expected;
        for (const QString& path : paths) {
            objects.append(Repository::ContentObject(path, path.size() % 2 ? QStringLiteral("File")
                                                                           : QStringLiteral("Folder")));
            expected.append(objects.last().toJson());
        }
        const QJsonArray page = Repository::ContentObject::toJson(objects);
        QCOMPARE(page, expected);
        for (int i = 0; i < page.size(); ++i)
            QCOMPARE(Repository::ContentObject::fromJson(page.at(i).toObject()), objects.at(i));
    }

    // A verifier matches its password alone; a generation recorded without one keeps its JSON form
    // as before, and one with an unusable verifier matches nothing.
    void passwordVerifierMatchesItsPasswordAlone_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the password") << QStringLiteral("Grüße, Katze") << true;
        QTest::newRow("in other case") << QStringLiteral("grüße, katze") << false;
        QTest::newRow("with a space after") << QStringLiteral("Grüße, Katze ") << false;
        QTest::newRow("its start") << QStringLiteral("Grüße") << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void passwordVerifierMatchesItsPasswordAlone() {
        QFETCH(QString, password);
        QFETCH(bool, matches);
        const Repository::PasswordVerifier verifier =
            Repository::PasswordVerifier::derive(QStringLiteral("Grüße, Katze"));
        QCOMPARE(verifier.matches(password), matches);
        QCOMPARE(Repository::PasswordVerifier::fromJson(verifier.toJson()).matches(password), matches);
        // Each derivation has a salt of its own.
        const Repository::PasswordVerifier again =
            Repository::PasswordVerifier::derive(QStringLiteral("Grüße, Katze"));
        QVERIFY(again.toJson().value(QStringLiteral("Salt")) !=
                verifier.toJson().value(QStringLiteral("Salt")));
        QCOMPARE(again.matches(password), matches);
    }

    void generationWithoutVerifierKeepsItsForm_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("isNull");
        const QJsonObject older{{QStringLiteral("ID"), QUuid::createUuid().toString()},
                                {QStringLiteral("IsEncrypted"), true}};
        QTest::newRow("older record") << older << true;
        QJsonObject empty = older;
        empty.insert(QStringLiteral("PasswordVerifier"), QJsonObject());
        QTest::newRow("empty verifier") << empty << false;
        QJsonObject stalling = older;
        stalling.insert(
            QStringLiteral("PasswordVerifier"),
            QJsonObject{{QStringLiteral("Iterations"), 2000000000},
                        {QStringLiteral("Salt"), QStringLiteral("c2FsdA==")},
                        {QStringLiteral("Key"), QString::fromLatin1(QByteArray(32, 'k').toBase64())}});
        QTest::newRow("too many iterations") << stalling << false;
    }
    void generationWithoutVerifierKeepsItsForm() {
        QFETCH(QJsonObject, record);
        QFETCH(bool, isNull);
        const Repository::Generation generation = Repository::Generation::fromJson(record);
        QCOMPARE(generation.passwordVerifier().isNull(), isNull);
        QCOMPARE(generation.toJson().contains(QStringLiteral("PasswordVerifier")), !isNull);
        QVERIFY(!generation.passwordVerifier().matches(QString()));
        QVERIFY(!generation.passwordVerifier().matches(QStringLiteral("salt")));
    }

    void planEntrySurvivesItsJsonForm() {
        Plan::PlanObject plan;
        plan.setId(QUuid::createUuid());
        plan.setDisplayName(QStringLiteral("Nightly"));
        plan.setPlanXml(QByteArrayLiteral("<Plan><Name>Nightly ü</Name></Plan>"));
        plan.setType(Plan::PlanType(0, 2));
        plan.setStatus(Plan::PlanStatus(Plan::PlanStatus::Running));
        plan.setStorageId(QUuid::createUuid());
        plan.setLastRunStatus(Plan::PlanResult(Plan::PlanResult::Warning));
        plan.setLastRunTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
        plan.setLastDuration(61);
        plan.setLastFileCount(5000000000LL);
        plan.setLastFileSize(9000000000000LL);
        plan.setLastUploadedCount(7);
        plan.setLastFailedCount(1);
        plan.setLastRunMessage(QStringLiteral("1 file failed"));
        plan.setLastProgressSteps(QStringLiteral("Scan; Upload"));
        plan.setSchedule(QStringLiteral("Occurs every day at 01:00"));
        QCOMPARE(throughText(plan), plan);
    }

    void anEntryWithoutRunsNeverRan() {
        const Plan::PlanObject plan =
            Plan::PlanObject::fromJson(QJsonObject{{QStringLiteral("Name"), QStringLiteral("x")}});
        QCOMPARE(plan.lastRunStatus().toString(), QStringLiteral("Unknown"));
        QVERIFY(!plan.lastRunTime().isValid());
        QVERIFY(plan.status() != Plan::PlanStatus(Plan::PlanStatus::Running));
    }

    void withoutTableEveryPathIsItsOwnForm_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("absolute") << "/home/user/docs";
        QTest::newRow("trailing slash") << "/home/user/";
        QTest::newRow("relative") << "docs/report.txt";
        QTest::newRow("root") << "/";
        QTest::newRow("empty") << "";
    }
    void withoutTableEveryPathIsItsOwnForm() {
        QFETCH(QString, path);
        QTemporaryDir dir;
        const DriveShares shares(dir.filePath(QStringLiteral("missing.json")));
        QCOMPARE(shares.getSqlPathFromLocal(path), path);
        QCOMPARE(shares.get_local_path(path, 0), path);
    }

    void tableMapsVolumesAndShares_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("repository");
        QTest::newRow("volume root") << "/mnt/usb"
                                     << "/ZUN_VOLUMES/usb1";
        QTest::newRow("inside a volume") << "/mnt/usb/photos/a.jpg"
                                         << "/ZUN_VOLUMES/usb1/photos/a.jpg";
        QTest::newRow("share") << "/mnt/nas/docs/r.txt"
                               << "/ZUN_SHARES/docs/r.txt";
        QTest::newRow("innermost mapping wins") << "/mnt/nas/docs/private/x"
                                                << "/ZUN_SHARES/private/x";
        QTest::newRow("similar name is not inside") << "/mnt/usb2/x"
                                                    << "/mnt/usb2/x";
        QTest::newRow("unmapped") << "/home/user"
                                  << "/home/user";
    }
    void tableMapsVolumesAndShares() {
        QFETCH(QString, local);
        QFETCH(QString, repository);
        QTemporaryDir dir;
        const DriveShares shares(writeTable(dir, R"({"Mappings": [
            {"Local": "/mnt/usb", "Repository": "/ZUN_VOLUMES/usb1"},
            {"Local": "/mnt/nas/docs", "Repository": "/ZUN_SHARES/docs"},
            {"Local": "/mnt/nas/docs/private", "Repository": "/ZUN_SHARES/private"}
        ]})"));
        QCOMPARE(shares.getSqlPathFromLocal(local), repository);
        QCOMPARE(shares.get_local_path(repository, 0), local);
    }

    void tableEntriesOutsideTheRootsAreIgnored_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("other root") << QByteArray(
            R"({"Local": "/mnt/usb", "Repository": "/elsewhere/usb1"})");
        QTest::newRow("bare root") << QByteArray(R"({"Local": "/mnt/usb", "Repository": "/ZUN_VOLUMES/"})");
        QTest::newRow("escaping root")
            << QByteArray(R"({"Local": "/mnt/usb", "Repository": "/ZUN_SHARES/../etc"})");
        QTest::newRow("relative local")
            << QByteArray(R"({"Local": "mnt/usb", "Repository": "/ZUN_VOLUMES/usb1"})");
        QTest::newRow("whole disk") << QByteArray(R"({"Local": "/", "Repository": "/ZUN_VOLUMES/all"})");
    }
    void tableEntriesOutsideTheRootsAreIgnored() {
        QFETCH(QByteArray, entry);
        QTemporaryDir dir;
        const DriveShares shares(writeTable(dir, "{\"Mappings\": [" + entry + "]}"));
        QCOMPARE(shares.getSqlPathFromLocal(QStringLiteral("/mnt/usb/a")), QStringLiteral("/mnt/usb/a"));
    }

    void unreadableTableMapsNothing() {
        QTemporaryDir dir;
        const DriveShares shares(writeTable(dir, "{not json"));
        QCOMPARE(shares.getSqlPathFromLocal(QStringLiteral("/mnt/usb")), QStringLiteral("/mnt/usb"));
    }
};

QTEST_GUILESS_MAIN(StorageRecordsTest)
#include "tst_storagerecords.moc"
