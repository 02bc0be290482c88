/*
 * Checks, line by line, the plain text that PlanInfo builds for backup and restore plans. Helpers
 * write account files, a service script and settings into a temporary home, build well-filled plan
 * objects and pick lines out of the result. The data-driven tests take such a plan or a single
 * block, change one aspect and compare with literal text, so a changed label or blank needs a
 * changed expectation here. State is shared on disk: initTestCase has to write it before the other
 * tests run, and lookups are counted from a journal file in the service folder. The same
 * executable also runs as a child process that prints a plan's text under a given branding.
 */
#include "TestHome.h"

#include "common/PlanInfo.h"
#include "common/PlanInfoBackupFile.h"
#include "common/PlanInfoRestoreFile.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <functional>
#include <time.h>

using namespace ZUN::Info::Plan;
using ZUN::CLI::PlanInfo;
using ZUN::CLI::PlanInfoBackupFile;

namespace {

// The expected texts repeat these account ids as literals, so an id changed here has to be changed
// there too.
const QUuid S3Account("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}");
const QUuid S3ChinaAccount("{2c5f39cb-3ab2-42e3-994a-1127e4ddb538}");
const QUuid AzureAccount("{3d604adc-4bc3-43f4-aa5b-2238f5eec649}");
const QUuid FileSystemAccount("{4e715bed-5cd4-4405-bb6c-3349a6ffd75a}");
// writeAccounts leaves this id out, so a plan that points to it takes the path for an account the
// service does not know.
const QUuid MissingAccount("{5f826cfe-6de5-4516-8c7d-445ab700e86b}");

// The plan ids also stand as literals in the expected texts.
const QUuid BackupPlanId("{6f1c2f1e-3b1a-4c55-9a7e-0e2b7d1c9a01}");
const QUuid RestorePlanId("{7a2d3e2f-4c2b-4d66-8b8f-1f3c8e2d0b12}");

// Writes one JSON file for the account, named after the id with its braces, and creates the folder
// first if needed. The type number matters most to the tests: it decides which storage lines a
// backup plan's text gets.
bool writeAccount(const QUuid& id, const QString& name, int type, const QString& created) {
    const QString folder = ZUN::Defines::AppPath::to().accounts();
    QDir().mkpath(folder);
    // Prefix and path are the same for each account; the rows tell accounts apart by id, name and
    // type.
    const QJsonObject account{{"ID", id.toString()},
                              {"DisplayName", name},
                              {"Type", type},
                              {"Prefix", "tester-host"},
                              {"DetailParams", QJsonObject{{"Path", "/srv/backups"}}},
                              {"Created", created}};
    return Platform::JsonFile::writeAtomic(
        folder + QLatin1Char('/') + id.toString() + QStringLiteral(".json"), account);
}

// A plan of a kind that has no detail class of its own.
class OtherKindPlan : public Base {
public:
    // Lets a test choose the type and subtype numbers freely, so the text for kinds other than
    // file backup and file restore can be produced without a real plan of that kind.
    OtherKindPlan(int type, int subtype)
        : Base(type, subtype, QString()) {}
};

// Builds a new plan on each call, so a test may change its copy without touching another test. The
// optional blocks are filled in, which lets a row switch one thing off or over and watch the
// effect on the text.
QSharedPointer<BackupFile> backupToS3() {
    QSharedPointer<BackupFile> plan(new BackupFile);
    plan->setId(BackupPlanId);
    plan->setName(QStringLiteral("Documents to S3"));
    plan->setStorage(S3Account);
    // The archive flag selects the new format. It brings the two full-backup schedule lines and
    // suppresses the block-level line; with false it is the other way round.
    plan->setIsArchive(true);
    // Must stay off for the full-backup lines to appear: in the new format, switching it on
    // removes them and still prints no block-level line.
    plan->setUseDifferentialUpload(false);
    plan->notification().setType(Notification::ErrorOnly);
    // The %1 has to come out unchanged. Text put together with chained arg() calls after the
    // subject was inserted would take it for a place marker.
    plan->notification().setSubject(QStringLiteral("Backup %1 report"));
    plan->notification().setGenerateDetailedReport(true);
    plan->setItems({"/home/tester/Documents", "/home/tester/Pictures"});
    plan->setExcludeItems({"/home/tester/Documents/tmp"});
    plan->setExcludeFolderList({"node_modules", ".cache"});
    plan->setFilter({"*.doc", "*.odt"});
    plan->setFilterType(BackupFile::UseIncludeMask);
    plan->setUseCompression(true);
    plan->setExcludeSystemAndHidden(true);
    plan->setBackupEmptyFolders(false);
    plan->encryption().setEnabled(true);
    plan->encryption().setEncryptionType(BackupEncyption::Aes256);
    plan->encryption().setPassword(QStringLiteral("backup-secret-981"));
    // Both an S3 class and an Azure tier are set, so changing only the account id is enough to
    // show that the account's type picks the line to print.
    plan->storageInfo().setStorageClassAmazonS3(BackupStorageInfo::StandardIA);
    plan->storageInfo().setStorageClassAzureBlob(BackupStorageInfo::Cool);
    plan->storageInfo().setUseSSE(true);
    plan->storageInfo().setUseS3Accelerated(true);

    // The accessor returns a reference, so these calls change the plan itself; a copy taken here
    // would leave the plan's schedule untouched.
    Schedule& schedule = plan->schedule();
    schedule.setEnable(true);
    schedule.setType(Schedule::Recurring);
    schedule.setFrequencyType(Schedule::DayOfMonth);
    schedule.setDayOfMonthFrequency(15);
    schedule.setMonthRepeat(1, QDate(2026, 1, 1));
    schedule.setOccursAt(QTime(22, 30));
    // The limit is in seconds: 2 * 3600 + 30 * 60 is 9000, printed as 2 hours 30 minutes.
    schedule.setStopAfter(2 * 3600 + 30 * 60);
    plan->setRunMissedPlan(true);

    // This schedule gets no stop limit, which is why the expected text has "Stop plan after (full)
    // : false".
    Schedule& full = plan->forceFullSchedule();
    full.setEnable(true);
    full.setType(Schedule::Recurring);
    full.setFrequencyType(Schedule::Weekly);
    // Bits count from Monday as 0, so bits 0 and 4 read "Monday, Friday". A new QBitArray starts
    // with its bits cleared.
    QBitArray days(7);
    days.setBit(0);
    days.setBit(4);
    full.setWeeklyFrequency(days);
    full.setOccursAt(QTime(3, 0));

    plan->actions().pre().setEnabled(true);
    // The inner quotes belong to the program string and must show up in the text as they are.
    plan->actions().pre().setProgram(QStringLiteral("\"/usr/local/bin/pre.sh\" --mount"));
    plan->actions().pre().setTerminateOnFailure(true);
    plan->actions().post().setEnabled(true);
    plan->actions().post().setProgram(QStringLiteral("/usr/local/bin/post.sh"));
    plan->actions().post().setRunOnBackupFailure(false);

    RetentionPolicy& retention = plan->retentionPolicy();
    retention.setType(RetentionPolicy::CustomPolicy);
    retention.setUseDeleteOlder(true);
    retention.setDeleteFileAge(RetentionPolicy::FileAge(6, RetentionPolicy::Month));
    // With the backup date off, the age counts from the modification date, and that in turn makes
    // the keep-last-version line appear.
    retention.setUseBackupDate(false);
    // False still prints a line, "Don't keep last version", because the age above counts from the
    // modification date.
    retention.setUseKeepLastVersion(false);
    retention.setUseKeepVersion(true);
    retention.setKeepVersion(5);
    retention.setUseDeleteLocaly(true);
    retention.setDeleteLocalyAfter(14);
    plan->setUseConsistencyCheck(true);
    return plan;
}

// The counterpart of backupToS3 for restores: a point-in-time restore into another folder with a
// password and a one-time schedule, so the lines that depend on those choices are present. It too
// returns a new plan on each call.
QSharedPointer<RestoreFile> restoreFromS3() {
    QSharedPointer<RestoreFile> plan(new RestoreFile);
    plan->setId(RestorePlanId);
    plan->setName(QStringLiteral("Bring back documents"));
    plan->setStorage(S3Account);
    plan->notification().setType(Notification::On);
    plan->notification().setSubject(QStringLiteral("Restore finished"));
    plan->notification().setGenerateDetailedReport(false);
    plan->setRestoreItems({"/home/tester/Documents", "/home/tester/Pictures/2025"});
    plan->setRestoreType(Restore::PointInTime);
    // Given in UTC, the zone main sets for the process, so the printed clock time equals the one
    // written here.
    plan->setPointInTime(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC));
    plan->setRestoreToOriginalLocation(false);
    plan->setDestination(QStringLiteral("/srv/restored"));
    plan->setEncryptionPassword(QStringLiteral("restore-secret-742"));
    plan->setOnlyNewFiles(true);
    plan->setSkipExistingFiles(false);

    Schedule& schedule = plan->schedule();
    schedule.setEnable(true);
    schedule.setType(Schedule::Once);
    schedule.setSpecificDate(QDateTime(QDate(2026, 4, 2), QTime(18, 45), Qt::UTC));
    // 45 * 60 is 2700 seconds; the hour part is still printed, as "0 hour(s) 45 minutes(s)".
    schedule.setStopAfter(45 * 60);
    plan->setRunMissedPlan(false);
    return plan;
}

// Creates a new detail object for each call, and with it a new account lookup when the plan is not
// null.
QString textOf(const QSharedPointer<const Base>& plan) {
    return PlanInfo::create(plan)->summary();
}

// The lines of a text in order, ignoring the lines between them.
bool containsInOrder(const QStringList& lines, const QStringList& wanted) {
    // Index from which the next wanted line is searched; it only moves forward, which is what
    // enforces the order.
    int at = 0;
    for (const QString& line : wanted) {
        at = lines.indexOf(line, at);
        if (at < 0)
            return false;
        // Steps past the match, so a line wanted twice has to occur twice. In A, B, A the list A,
        // A is found at 0 and 2, while B, B fails on its second search. An empty wanted list
        // passes.
        ++at;
    }
    return true;
}

// Compares the start of a line only, so a label without its value catches the line whatever value
// it carries. An empty label would match each line, so callers have to treat that case apart.
bool anyLineStartsWith(const QStringList& lines, const QString& label) {
    for (const QString& line : lines)
        if (line.startsWith(label))
            return true;
    return false;
}

// Puts the journal flag into the script along with the commands, since lookupsInJournal depends on
// the journal being written. An empty commands object scripts no special answers.
bool writeScript(const QJsonObject& commands) {
    return Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().service() +
                                               QStringLiteral("/script.json"),
                                           QJsonObject{{"journal", true}, {"commands", commands}});
}

QString journalPath() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/journal.jsonl");
}

// Counts the journal lines whose kind is "sync", the mark by which the tests recognise an account
// lookup. A journal that cannot be opened counts as 0, so a removed file and a run without lookups
// look the same.
int lookupsInJournal() {
    QFile file(journalPath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    // The journal holds one JSON object per line. A line that does not parse gives an empty
    // object, whose kind is an empty string, and is passed over.
    while (!file.atEnd())
        if (QJsonDocument::fromJson(file.readLine()).object().value("kind").toString() == "sync")
            ++count;
    return count;
}

using PlanChange = std::function<void(BackupFile&)>;

// The names and type numbers here are what the expected texts build on: 2 is the Amazon S3
// account, 20 the Chinese one, 3 Azure and 1 the file system. Writing stops at the first failure,
// and the caller gets false.
bool writeAccounts() {
    return writeAccount(S3Account, "Amazon backups", 2, "2026-01-01T10:00:00Z") &&
           writeAccount(S3ChinaAccount, "Beijing bucket", 20, "2026-01-02T10:00:00Z") &&
           writeAccount(AzureAccount, "Azure blobs", 3, "2026-01-03T10:00:00Z") &&
           writeAccount(FileSystemAccount, "NAS share", 1, "2026-01-04T10:00:00Z");
}

// Branding values are read once a process, so each branding runs in a child process of this
// test: "--branding <branding JSON> <account id>" prints the backup fixture's text for the
// account.
const char* const BrandingMode = "--branding";

// Sets up a home, writes the branding file and prints one plan's text to standard output. A setup
// failure returns 2, which the parent test sees as an exit code other than 0.
int brandingChild(int argc, char* argv[]) {
    // Four arguments are needed: the program, the mode switch, the branding JSON and the account
    // id.
    if (argc < 4)
        return 2;
    useTemporaryHome();
    // Opening a file for writing does not create its folder, so the folder has to exist before the
    // branding file is opened below.
    QDir().mkpath(ZUN::Defines::AppPath::to().config());
    QFile branding(ZUN::Defines::AppPath::to().branding());
    // The accounts are written again because the child prepares its own home. The JSON is stored
    // as the bytes given, up to the terminating zero.
    if (!writeAccounts() || !branding.open(QIODevice::WriteOnly) || branding.write(argv[2]) < 0)
        return 2;
    // Closing flushes the buffered bytes to disk. This has to happen before the plan's text is
    // built, or the branding could be read from an empty file.
    branding.close();
    QSharedPointer<BackupFile> plan = backupToS3();
    plan->setStorage(QUuid(QString::fromUtf8(argv[3])));
    QTextStream out(stdout);
    // The stream is flushed when it goes out of scope on return, so the parent receives the whole
    // text.
    out << PlanInfo::create(plan);
    return 0;
}

} // namespace

// These types travel through QTest::addColumn and QFETCH, which need them known to Qt's meta-type
// system. The macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(PlanChange)
Q_DECLARE_METATYPE(Schedule)
Q_DECLARE_METATYPE(RetentionPolicy)
Q_DECLARE_METATYPE(QSharedPointer<const Base>)

// The detail text of plans as both programs' details commands print it, against accounts the
// embedded service reads from the state folder. Dates and times are in the C locale and UTC.
class PlanInfoTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before the other slots and skips them if it fails, so they can rely on the
    // files and settings written here.
    void initTestCase() {
        // Comes first because the script, the accounts and the settings below are to be written
        // into the temporary home.
        useTemporaryHome();
        // The service reads its script once, when it starts: later steps are queued into it.
        QVERIFY(writeScript(QJsonObject()));
        QVERIFY(writeAccounts());
        // The Email and User Name lines come from these two settings; the plans themselves set
        // only the subject and the report flag.
        QVERIFY(ZUN::DefaultSettings::setNotifEmail(QStringLiteral("admin@example.test")));
        QVERIFY(ZUN::DefaultSettings::setNotifUserName(QStringLiteral("Backup Admin")));
    }

    // Pins the whole text of the unchanged backup fixture: the order of the blocks, the uneven
    // padding of the labels and the one blank line after the notification block. The data-driven
    // tests below only look at parts of it.
    void backupPlanWithEveryBlock() {
        const QString expected = QStringLiteral(
            "Name                 : Documents to S3\n"
            "Type                 : Backup\n"
            "ID                   : {6f1c2f1e-3b1a-4c55-9a7e-0e2b7d1c9a01}\n"
            "Destination ID       : {1b4e28ba-2fa1-11d2-883f-0016d3cca427}\n"
            "Destination name     : Amazon backups\n"
            "Notification: when plan fails\n"
            "\tEmail: admin@example.test\n"
            "\tUser Name: Backup Admin\n"
            "\tSubject: Backup %1 report\n"
            "\tGenerate detailed report: yes\n"
            "\n"
            "Backup items:\n"
            "\t/home/tester/Documents\n"
            "\t/home/tester/Pictures\n"
            "Backup exclude items:\n"
            "\t/home/tester/Documents/tmp\n"
            "Skip folders:\n"
            "\tnode_modules\n"
            "\t.cache\n"
            "Backup files of these types:\n"
            "\t*.doc\n"
            "\t*.odt\n"
            "Compression            : true\n"
            "Do not backup hidden files : true\n"
            "Backup empty folders   : false\n"
            "Encryption             : true\n"
            "Encryption algorithm   : AES 256\n"
            "Storage class          : Standard-IA\n"
            "Use SSE                : true\n"
            "Use Amazon S3 Transfer Acceleration: true\n"
            "Schedule               : Occurs every month on 15 day. Repeat every 1 month. Start from: "
            "Thursday, 1 January 2026 at 22:30:00\n"
            "Run missed plan        : true\n"
            "Stop plan after        : 2 hour(s) 30 minutes(s)\n"
            "Schedule full backup   : Occurs every week on: Monday, Friday at 03:00:00\n"
            "Stop plan after (full) : false\n"
            "Pre-Action : \n"
            "\"/usr/local/bin/pre.sh\" --mount\n"
            "Terminate plan on failure: true\n"
            "Post-Action : \n"
            "/usr/local/bin/post.sh\n"
            "Run on backup failure: false\n"
            "Retention policy: \n"
            "\tKeep backup for 6 months from modification date\n"
            "\tDon't keep last version\n"
            "\tKeep 5 versions\n"
            "\tDelete files that have been deleted locally after 14 days\n"
            "Consistency check      : true\n");
        const QSharedPointer<const PlanInfo> info = PlanInfo::create(backupToS3());
        // The summary alone would not show which class was built, so the cast checks that create()
        // chose the one for file backups.
        QVERIFY(dynamic_cast<const PlanInfoBackupFile*>(info.data()));
        const QString out = info->summary();
        // Comparing lists makes a failure name the index of the first differing line instead of
        // showing two long strings. The newline at the end is still checked, because it yields a
        // last, empty element.
        QCOMPARE(out.split('\n'), expected.split('\n'));
        // The plan holds this password, but the text may say only that encryption is on and which
        // algorithm it uses.
        QVERIFY(!out.contains(QStringLiteral("backup-secret-981")));
    }

    // Pins the whole text of the unchanged restore fixture, with the lines that appear only for a
    // point in time and for a destination of its own.
    void restorePlanWithEveryBlock() {
        const QString expected =
            QStringLiteral("Name                 : Bring back documents\n"
                           "Type                 : Restore\n"
                           "ID                   : {7a2d3e2f-4c2b-4d66-8b8f-1f3c8e2d0b12}\n"
                           "Destination ID       : {1b4e28ba-2fa1-11d2-883f-0016d3cca427}\n"
                           "Destination name     : Amazon backups\n"
                           "Notification: in all cases\n"
                           "\tEmail: admin@example.test\n"
                           "\tUser Name: Backup Admin\n"
                           "\tSubject: Restore finished\n"
                           "\tGenerate detailed report: no\n"
                           "\n"
                           "Restore items:\n"
                           "\t/home/tester/Documents\n"
                           "\t/home/tester/Pictures/2025\n"
                           "Restore type         : Point in time\n"
                           "PointInTime  : 14 Mar 2026 09:26:53\n"
                           "Restore to original location: false\n"
                           "Restore destination  : /srv/restored\n"
                           "Encryption password  : Specified.\n"
                           "Only new files       : true\n"
                           "Skip existing files  : false\n"
                           "Schedule             : Occurs on Thursday, 2 April 2026 18:45:00 UTC\n"
                           "Run missed plan      : false\n"
                           "Stop plan after      : 0 hour(s) 45 minutes(s)\n");
        const QSharedPointer<const PlanInfo> info = PlanInfo::create(restoreFromS3());
        QVERIFY(dynamic_cast<const ZUN::CLI::PlanInfoRestoreFile*>(info.data()));
        const QString out = info->summary();
        QCOMPARE(out.split('\n'), expected.split('\n'));
        // The text reports that a password exists with "Specified." and must not contain the
        // password itself.
        QVERIFY(!out.contains(QStringLiteral("restore-secret-742")));
    }

    // Turns the optional parts of the restore fixture off and expects their lines to go. The point
    // in time and the destination remain stored in the plan, so the test shows that the restore
    // type and the original-location flag decide whether they are printed.
    void restorePlanOfLatestVersionToOriginalPlace() {
        QSharedPointer<RestoreFile> plan = restoreFromS3();
        plan->setRestoreType(Restore::LatestVersion);
        plan->setRestoreToOriginalLocation(true);
        // An empty password still gets its line, now with "Is not specified!".
        plan->setEncryptionPassword(QString());
        plan->setRestoreItems({});
        // Switched off, the block shrinks to one line and also loses the blank line that otherwise
        // follows it.
        plan->notification().setType(Notification::Off);
        plan->schedule().setEnable(false);
        plan->schedule().setStopAfter(0);
        const QString expected =
            QStringLiteral("Name                 : Bring back documents\n"
                           "Type                 : Restore\n"
                           "ID                   : {7a2d3e2f-4c2b-4d66-8b8f-1f3c8e2d0b12}\n"
                           "Destination ID       : {1b4e28ba-2fa1-11d2-883f-0016d3cca427}\n"
                           "Destination name     : Amazon backups\n"
                           "Notification: disabled\n"
                           "Restore type         : Latest version\n"
                           "Restore to original location: true\n"
                           "Encryption password  : Is not specified!\n"
                           "Only new files       : true\n"
                           "Skip existing files  : false\n"
                           "Schedule             : Not scheduled\n"
                           "Run missed plan      : false\n"
                           "Stop plan after      : false\n");
        const QString out = textOf(plan);
        QCOMPARE(out.split('\n'), expected.split('\n'));
    }

    // Rows change the full backup fixture; the listed lines must appear in that order and no line
    // may start with a forbidden label.
    void backupLines_data() {
        QTest::addColumn<PlanChange>("change");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // These labels end after the colon and blank, without a value. Used as forbidden prefixes,
        // they rule the line out whatever value it would have.
        const QString storageClass = QStringLiteral("Storage class          : ");
        const QString accessTier = QStringLiteral("Access tier            : ");
        const QString sse = QStringLiteral("Use SSE                : ");
        const QString acceleration = QStringLiteral("Use Amazon S3 Transfer Acceleration: ");
        const QString blockLevel = QStringLiteral("Block level backup     : ");
        const QString fullSchedule = QStringLiteral("Schedule full backup   : ");
        const QString fullStop = QStringLiteral("Stop plan after (full) : ");

        QTest::newRow("account the service does not know: no storage lines")
            << PlanChange([](BackupFile& p) { p.setStorage(MissingAccount); })
            << QStringList{"Destination ID       : {5f826cfe-6de5-4516-8c7d-445ab700e86b}",
                           "Destination name     : Unknown"}
            << QStringList{storageClass, accessTier, sse, acceleration};
        // A null id is printed in zeros and gives the same "Unknown" name as an id without an
        // account.
        QTest::newRow("plan without account: unknown destination")
            << PlanChange([](BackupFile& p) { p.setStorage(QUuid()); })
            << QStringList{"Destination ID       : {00000000-0000-0000-0000-000000000000}",
                           "Destination name     : Unknown"}
            << QStringList{storageClass, accessTier, sse, acceleration};
        // The fixture has acceleration switched on, so its absence here is due to the account's
        // type.
        QTest::newRow("Amazon S3 China: storage class and SSE, never acceleration")
            << PlanChange([](BackupFile& p) { p.setStorage(S3ChinaAccount); })
            << QStringList{"Destination name     : Beijing bucket", "Storage class          : Standard-IA",
                           "Use SSE                : true"}
            << QStringList{accessTier, acceleration};
        QTest::newRow("Azure: access tier only")
            << PlanChange([](BackupFile& p) { p.setStorage(AzureAccount); })
            << QStringList{"Destination name     : Azure blobs", "Access tier            : Cool"}
            << QStringList{storageClass, sse, acceleration};
        QTest::newRow("file system: no storage lines")
            << PlanChange([](BackupFile& p) { p.setStorage(FileSystemAccount); })
            << QStringList{"Destination name     : NAS share"}
            << QStringList{storageClass, accessTier, sse, acceleration};
        // The empty string stands for the blank line that closes the notification block. Together
        // with the order check it places the block-level line after that block and before the
        // items.
        QTest::newRow("older format: block-level line, no full-backup lines")
            << PlanChange([](BackupFile& p) { p.setIsArchive(false); })
            << QStringList{"\tGenerate detailed report: yes", "", "Block level backup     : false",
                           "Backup items:"}
            << QStringList{fullSchedule, fullStop};
        QTest::newRow("older format with block level") << PlanChange([](BackupFile& p) {
            p.setIsArchive(false);
            p.setUseDifferentialUpload(true);
        }) << QStringList{"Block level backup     : true"}
                                                       << QStringList{fullSchedule, fullStop};
        // An empty list of wanted lines passes by itself, so this row rests on the forbidden
        // labels alone.
        QTest::newRow("new format with block level: neither")
            << PlanChange([](BackupFile& p) { p.setUseDifferentialUpload(true); }) << QStringList{}
            << QStringList{blockLevel, fullSchedule, fullStop};
        // The plain heading can be forbidden here, because the check looks at line starts and "Do
        // not Backup files of these types:" begins differently.
        QTest::newRow("exclude masks have their heading")
            << PlanChange([](BackupFile& p) { p.setFilterType(BackupFile::UseExcludeMask); })
            << QStringList{"\t.cache", "Do not Backup files of these types:", "\t*.doc", "\t*.odt",
                           "Compression            : true"}
            << QStringList{"Backup files of these types:"};
        // Without a heading the masks follow the last skipped folder directly and read like more
        // of them, which is the text this row pins.
        QTest::newRow("masks without a mask type are listed without heading")
            << PlanChange([](BackupFile& p) { p.setFilterType(BackupFile::All); })
            << QStringList{"\t.cache", "\t*.doc", "\t*.odt", "Compression            : true"}
            << QStringList{"Backup files of these types:", "Do not Backup files of these types:"};
        // The blank line is still wanted: it belongs to the notification block and does not depend
        // on the lists.
        QTest::newRow("empty lists have no heading")
            << PlanChange([](BackupFile& p) {
                   p.setItems({});
                   p.setExcludeItems({});
                   p.setExcludeFolderList({});
                   p.setFilter({});
               })
            << QStringList{"", "Compression            : true"}
            << QStringList{
                   "Backup items:", "Backup exclude items:", "Skip folders:", "Backup files of these types:"};
        QTest::newRow("encryption off: no algorithm")
            << PlanChange([](BackupFile& p) { p.encryption().setEnabled(false); })
            << QStringList{"Encryption             : false"} << QStringList{"Encryption algorithm   : "};
        QTest::newRow("actions off") << PlanChange([](BackupFile& p) {
            p.actions().pre().setEnabled(false);
            p.actions().post().setEnabled(false);
        }) << QStringList{"Stop plan after (full) : false", "Retention policy: "}
                                     << QStringList{"Pre-Action : ", "Post-Action : ",
                                                    "Terminate plan on failure: ", "Run on backup failure: "};
        // An empty string among the forbidden labels has its own meaning in backupLines: no blank
        // line inside the text.
        QTest::newRow("notification off: one line, then the backup lines")
            << PlanChange([](BackupFile& p) { p.notification().setType(Notification::Off); })
            << QStringList{"Destination name     : Amazon backups", "Notification: disabled", "Backup items:"}
            << QStringList{"\tEmail: ", ""};
    }

    // Applies the row's change to a new backup fixture, then checks the wanted lines with
    // containsInOrder and the forbidden ones label by label.
    void backupLines() {
        QFETCH(PlanChange, change);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QSharedPointer<BackupFile> plan = backupToS3();
        change(*plan);
        const QStringList lines = textOf(plan).split('\n');
        QVERIFY2(containsInOrder(lines, present), qPrintable(lines.join('\n')));
        for (const QString& label : absent) {
            // The text ends with a newline, so the split leaves one empty element at the end, and
            // the first empty line must be that one. "a\nb\n" gives a, b and an empty string,
            // found at index 2 of 3 elements, which passes; "a\n\nb\n" has its first empty line at
            // index 1 of 4, which fails.
            if (label.isEmpty())
                QVERIFY2(lines.indexOf(label) == lines.size() - 1, qPrintable(lines.join('\n')));
            else
                QVERIFY2(!anyLineStartsWith(lines, label), qPrintable(label));
        }
    }

    void brandingSwitches_data() {
        QTest::addColumn<QByteArray>("branding");
        QTest::addColumn<QUuid>("account");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // Whole lines with their values, unlike in backupLines_data: as wanted lines they must
        // match exactly, and brandingSwitches cuts them down to the label when they are forbidden.
        const QString storageClass = QStringLiteral("Storage class          : Standard-IA");
        const QString sse = QStringLiteral("Use SSE                : true");
        const QString acceleration = QStringLiteral("Use Amazon S3 Transfer Acceleration: true");
        QTest::newRow("Amazon S3, SSE hidden") << QByteArray(R"({"showSSE": false})") << S3Account
                                               << QStringList{storageClass, acceleration} << QStringList{sse};
        QTest::newRow("Amazon S3, acceleration hidden")
            << QByteArray(R"({"S3Accelerate": false})") << S3Account << QStringList{storageClass, sse}
            << QStringList{acceleration};
        QTest::newRow("Amazon S3, both hidden")
            << QByteArray(R"({"showSSE": false, "S3Accelerate": false})") << S3Account
            << QStringList{storageClass} << QStringList{sse, acceleration};
        // Acceleration is forbidden although this branding says nothing about it, since an account
        // of this type does not get the line in any case.
        QTest::newRow("Amazon S3 China, SSE hidden")
            << QByteArray(R"({"showSSE": false})") << S3ChinaAccount << QStringList{storageClass}
            << QStringList{sse, acceleration};
        // Switching both lines on cannot bring them back for an account whose type is unknown.
        QTest::newRow("unknown account, both shown")
            << QByteArray(R"({"showSSE": true, "S3Accelerate": true})") << MissingAccount
            << QStringList{"Destination name     : Unknown"} << QStringList{storageClass, sse, acceleration};
    }

    // Starts this same executable in its branding mode, as one process can read only one branding,
    // and checks the text it prints.
    void brandingSwitches() {
        QFETCH(QByteArray, branding);
        QFETCH(QUuid, account);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(BrandingMode), QString::fromUtf8(branding), account.toString()});
        // False if the child could not be started or is still running after 30 seconds, so a
        // hanging child fails the row instead of blocking the run.
        QVERIFY(child.waitForFinished(30000));
        // A child whose setup failed ends with 2, so its missing output is not mistaken for hidden
        // lines.
        QCOMPARE(child.exitCode(), 0);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // The consistency line is the last one of a backup text. Finding it at the end shows the
        // output is complete, without which the checks for absent lines would mean little.
        QVERIFY2(out.endsWith(QStringLiteral("Consistency check      : true\n")), qPrintable(out));
        const QStringList lines = out.split('\n');
        for (const QString& line : present)
            QVERIFY2(lines.contains(line), qPrintable(line));
        // Each line is cut after its first ": ", so "Use SSE" with any value counts as present,
        // not only with true.
        for (const QString& line : absent)
            QVERIFY2(!anyLineStartsWith(lines, line.left(line.indexOf(QStringLiteral(": ")) + 2)),
                     qPrintable(line));
    }

    // The kind is passed as an int, which QtTest can store without a meta-type declaration for the
    // enum; the test casts it back.
    void notificationBlock_data() {
        QTest::addColumn<int>("planType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("expected");

        QTest::newRow("only on errors")
            << 0 << int(Notification::ErrorOnly) << true
            << "Notification: when plan fails\n\tEmail: admin@example.test\n\tUser Name: Backup Admin\n"
               "\tSubject: Weekly\n\tGenerate detailed report: no\n\n";
        QTest::newRow("always")
            << 0 << int(Notification::On) << true
            << "Notification: in all cases\n\tEmail: admin@example.test\n\tUser Name: Backup Admin\n"
               "\tSubject: Weekly\n\tGenerate detailed report: no\n\n";
        // The block is on but its kind has no wording, so the label is followed directly by the
        // tab and the e-mail line, with no line break between them.
        QTest::newRow("enabled without a known kind: the e-mail on the label line")
            << 0 << int(Notification::Off) << true
            << "Notification: \tEmail: admin@example.test\n\tUser Name: Backup Admin\n"
               "\tSubject: Weekly\n\tGenerate detailed report: no\n\n";
        // Differs from the "always" row only in the plan type, which is enough to drop the report
        // line. The closing blank line stays.
        QTest::newRow("plan of another type: no report line")
            << 1 << int(Notification::On) << true
            << "Notification: in all cases\n\tEmail: admin@example.test\n\tUser Name: Backup Admin\n"
               "\tSubject: Weekly\n\n";
        // The enabled flag outweighs the kind: this is one that would otherwise be printed as
        // "when plan fails".
        QTest::newRow("disabled") << 0 << int(Notification::ErrorOnly) << false << "Notification: disabled\n";
    }

    void notificationBlock() {
        QFETCH(int, planType);
        QFETCH(int, kind);
        QFETCH(bool, enabled);
        QFETCH(QString, expected);
        QSharedPointer<OtherKindPlan> plan(new OtherKindPlan(planType, Base::SyncSubType));
        plan->setStorage(S3Account);
        plan->notification().setType(Notification::Type(kind));
        // Must follow setType, which itself affects whether the notification is on. In the
        // opposite order the row with kind Off and enabled true would come out as disabled.
        plan->notification().setEnabled(enabled);
        plan->notification().setSubject(QStringLiteral("Weekly"));
        // Calls the one block directly, so the rows need not repeat the lines that stand around it
        // in a summary.
        QCOMPARE(PlanInfo::create(plan)->notification(), expected);
    }

    void schedules_data() {
        QTest::addColumn<Schedule>("schedule");
        QTest::addColumn<QString>("expected");

        // Switched on and then off again, so the row covers a schedule that was turned off and not
        // merely one left as constructed.
        Schedule off;
        off.setEnable(true);
        off.setEnable(false);
        QTest::newRow("disabled") << off << "Not scheduled";

        Schedule once;
        once.setEnable(true);
        once.setType(Schedule::Once);
        once.setSpecificDate(QDateTime(QDate(2026, 12, 24), QTime(7, 5), Qt::UTC));
        QTest::newRow("once") << once << "Occurs on Thursday, 24 December 2026 07:05:00 UTC";

        // Basis for most of the recurring rows below, which copy it and change the frequency. It
        // sets no type, so these rows also rely on a new schedule counting as recurring.
        Schedule dailyAt;
        dailyAt.setEnable(true);
        dailyAt.setFrequencyType(Schedule::Daily);
        dailyAt.setOccursAt(QTime(21, 15));
        QTest::newRow("daily at") << dailyAt << "Occurs every day at 21:15:00";

        // The copied 21:15 is still set, but with daily recurrence on, the interval is printed in
        // its place. The 90 minutes are not converted into hours.
        Schedule dailyEvery = dailyAt;
        dailyEvery.setDailyRecurrence(true);
        dailyEvery.setOccursEvery(Schedule::OccursEvery(QTime(8, 0), QTime(18, 30), 90));
        QTest::newRow("daily every minutes")
            << dailyEvery << "Occurs every day every 90 minute(s) between 08:00:00 and 18:30:00";

        Schedule weekly = dailyAt;
        weekly.setFrequencyType(Schedule::Weekly);
        QBitArray days(7);
        // Bits 1, 2 and 6 are Tuesday, Wednesday and Sunday, and the names are listed in the order
        // of the bits.
        days.setBit(1);
        days.setBit(2);
        days.setBit(6);
        weekly.setWeeklyFrequency(days);
        QTest::newRow("weekly") << weekly << "Occurs every week on: Tuesday, Wednesday, Sunday at 21:15:00";

        Schedule weeklyOne = weekly;
        QBitArray sunday(7);
        sunday.setBit(6);
        weeklyOne.setWeeklyFrequency(sunday);
        QTest::newRow("weekly one day") << weeklyOne << "Occurs every week on: Sunday at 21:15:00";

        // The list of names is empty but the blanks on either side of it remain, hence the two in
        // a row.
        Schedule weeklyNone = weekly;
        weeklyNone.setWeeklyFrequency(QBitArray(7));
        QTest::newRow("weekly without a day: two blanks")
            << weeklyNone << "Occurs every week on:  at 21:15:00";

        Schedule weeklyShort = weekly;
        // Only two of the seven bits exist. The days beyond the array's size have to count as not
        // chosen, because reading a bit outside a QBitArray is not allowed.
        QBitArray twoDays(2);
        twoDays.setBit(1);
        weeklyShort.setWeeklyFrequency(twoDays);
        QTest::newRow("weekly set shorter than a week")
            << weeklyShort << "Occurs every week on: Tuesday at 21:15:00";

        Schedule weeklyEvery = weekly;
        weeklyEvery.setWeeklyFrequency(sunday);
        weeklyEvery.setDailyRecurrence(true);
        weeklyEvery.setOccursEvery(Schedule::OccursEvery(QTime(9, 0), QTime(17, 0), 30));
        QTest::newRow("weekly every minutes")
            << weeklyEvery << "Occurs every week on: Sunday every 30 minute(s) between 09:00:00 and 17:00:00";

        // The start date comes from setMonthRepeat and the time after it from the copied
        // setOccursAt; the text joins the two.
        Schedule dayOfMonth = dailyAt;
        dayOfMonth.setFrequencyType(Schedule::DayOfMonth);
        dayOfMonth.setDayOfMonthFrequency(15);
        dayOfMonth.setMonthRepeat(1, QDate(2026, 2, 1));
        QTest::newRow("monthly on day 15") << dayOfMonth
                                           << "Occurs every month on 15 day. Repeat every 1 month. Start "
                                              "from: Sunday, 1 February 2026 at 21:15:00";

        Schedule nthWeekday = dailyAt;
        nthWeekday.setFrequencyType(Schedule::Monthly);
        // The weekday here counts from Monday as 1, so 5 is Friday. In the weekly bit array Friday
        // is bit 4, and the two must not be mixed up.
        nthWeekday.setMonthlyFrequency(Schedule::Penultimate, 5);
        nthWeekday.setMonthRepeat(3, QDate(2026, 6, 30));
        // As with the daily interval, this replaces the "at 21:15:00" part, so the text goes from
        // the start date straight to "every 120 minute(s)".
        nthWeekday.setDailyRecurrence(true);
        nthWeekday.setOccursEvery(Schedule::OccursEvery(QTime(0, 0), QTime(6, 0), 120));
        QTest::newRow("monthly on the n-th weekday") << nthWeekday
                                                     << "Occurs every month on penultimate Friday. Repeat "
                                                        "every 3 month. Start from: Tuesday, 30 June 2026 "
                                                        "every 120 minute(s) between 00:00:00 and 06:00:00";

        // A recurring schedule with no frequency gives an empty text as a whole; the time of day
        // it still holds is not printed alone.
        Schedule noFrequency = dailyAt;
        noFrequency.setFrequencyType(Schedule::No);
        QTest::newRow("recurring without frequency") << noFrequency << "";

        Schedule unknownType = dailyAt;
        // The cast makes a value for which there is no wording, and the result must be empty
        // instead of the text of some known type.
        unknownType.setType(Schedule::Type(7));
        QTest::newRow("unknown schedule type") << unknownType << "";
    }

    void schedules() {
        QFETCH(Schedule, schedule);
        QFETCH(QString, expected);
        // Called on the class without an object, so these rows need neither a plan nor an account
        // lookup.
        QCOMPARE(PlanInfo::scheduleInfo(schedule), expected);
    }

    void stopAfter_data() {
        QTest::addColumn<quint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no limit") << quint64(0) << "false";
        // Only 0 means no limit. 59 seconds is a limit, though both its parts round down to 0.
        QTest::newRow("under a minute") << quint64(59) << "0 hour(s) 0 minutes(s)";
        QTest::newRow("hours and minutes") << quint64(2 * 3600 + 30 * 60) << "2 hour(s) 30 minutes(s)";
        // 176707 seconds: 49 full hours leave 307, which is 5 minutes, and the last 7 seconds are
        // dropped. Hours are not turned into days.
        QTest::newRow("more than a day") << quint64(49 * 3600 + 5 * 60 + 7) << "49 hour(s) 5 minutes(s)";
    }

    void stopAfter() {
        QFETCH(quint64, seconds);
        QFETCH(QString, expected);
        Schedule schedule;
        schedule.setStopAfter(seconds);
        QCOMPARE(PlanInfo::stopAfter(schedule), expected);
    }

    // The archive column chooses the wording. The same kind of age rule reads "Delete files older
    // than" in the older format and "Keep backup for" in the new one, and the default policy has
    // two texts as well.
    void retention_data() {
        QTest::addColumn<RetentionPolicy>("policy");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("expected");

        RetentionPolicy standard;
        QTest::newRow("default, older format") << standard << false << "Retention policy: \n\tDefault\n";
        QTest::newRow("default, new format")
            << standard << true << "Retention policy: \n\tDo not Purge (Keep backup forever)\n";

        // The starting point that rows below copy. A custom policy with no rule set prints the
        // heading and nothing under it.
        RetentionPolicy none;
        none.setType(RetentionPolicy::CustomPolicy);
        QTest::newRow("custom with nothing set") << none << false << "Retention policy: \n";

        RetentionPolicy days = none;
        days.setUseDeleteOlder(true);
        days.setDeleteFileAge(RetentionPolicy::FileAge(30, RetentionPolicy::Day));
        // Counting from the backup date suppresses the keep-last-version line in either form.
        days.setUseBackupDate(true);
        QTest::newRow("days from backup date: no keep-last line")
            << days << false << "Retention policy: \n\tDelete files older than 30 days from backup date\n";

        RetentionPolicy weeks = days;
        weeks.setDeleteFileAge(RetentionPolicy::FileAge(2, RetentionPolicy::Week));
        // Undoes the copied backup-date flag. Without this the keep-last setting on the next line
        // would not show in the text.
        weeks.setUseBackupDate(false);
        weeks.setUseKeepLastVersion(true);
        QTest::newRow("weeks from modification date, keep last")
            << weeks << false
            << "Retention policy: \n\tDelete files older than 2 weeks from modification date\n"
               "\tKeep last version\n";

        RetentionPolicy years = days;
        years.setDeleteFileAge(RetentionPolicy::FileAge(2, RetentionPolicy::Year));
        QTest::newRow("years keep their unit")
            << years << true << "Retention policy: \n\tKeep backup for 2 years from backup date\n";

        // An age unit outside the known ones leaves its place empty, so the number is followed by
        // two blanks.
        RetentionPolicy unknownUnit = days;
        unknownUnit.setDeleteFileAge(RetentionPolicy::FileAge(4, RetentionPolicy::AgeType(9)));
        QTest::newRow("unknown unit adds no word")
            << unknownUnit << true << "Retention policy: \n\tKeep backup for 4  from backup date\n";

        RetentionPolicy versions = none;
        versions.setUseKeepVersion(true);
        versions.setKeepVersion(12);
        QTest::newRow("versions only") << versions << false << "Retention policy: \n\tKeep 12 versions\n";

        RetentionPolicy deleted = none;
        deleted.setUseDeleteLocaly(true);
        deleted.setDeleteLocalyAfter(7);
        QTest::newRow("deleted locally only")
            << deleted << true
            << "Retention policy: \n\tDelete files that have been deleted locally after 7 days\n";
    }

    void retention() {
        QFETCH(RetentionPolicy, policy);
        QFETCH(bool, archive);
        QFETCH(QString, expected);
        QSharedPointer<BackupFile> plan = backupToS3();
        plan->setIsArchive(archive);
        // Assigning through the returned reference replaces the policy as a whole, so none of the
        // fixture's own retention rules remain to mix with the row's.
        plan->retentionPolicy() = policy;
        // Built directly and not through create(), whose result is held as the general PlanInfo,
        // because the test calls retentionPolicy() on the backup class.
        QSharedPointer<PlanInfoBackupFile> info(new PlanInfoBackupFile(plan));
        QCOMPARE(info->retentionPolicy(), expected);
        const QString out = info->summary();
        // Also checks the block's place in the whole text, right before the consistency line that
        // closes it.
        QVERIFY(out.endsWith(expected + QStringLiteral("Consistency check      : true\n")));
    }

    void kinds_data() {
        QTest::addColumn<QSharedPointer<const Base>>("plan");
        QTest::addColumn<QString>("expected");
        const QString common =
            QStringLiteral("ID                   : {6f1c2f1e-3b1a-4c55-9a7e-0e2b7d1c9a01}\n"
                           "Destination ID       : {3d604adc-4bc3-43f4-aa5b-2238f5eec649}\n"
                           "Destination name     : Azure blobs\n"
                           "Notification: disabled\n");
        // The result is cast to a pointer to const Base, the exact type of the column, and still
        // shares ownership of the plan with the row that stores it.
        const auto make = [](int type, int subtype) {
            QSharedPointer<OtherKindPlan> plan(new OtherKindPlan(type, subtype));
            plan->setId(BackupPlanId);
            plan->setName(QStringLiteral("Other"));
            plan->setStorage(AzureAccount);
            // A new plan reports failed runs; switched off, the notification takes its one line.
            plan->notification().setType(Notification::Off);
            return plan.staticCast<const Base>();
        };
        QTest::newRow("image backup: common lines only")
            << make(1, 1) << "Name                 : Other\nType                 : Backup\n" + common;
        QTest::newRow("file sync plan: common lines only")
            << make(0, 3) << "Name                 : Other\nType                 : Restore\n" + common;
        // create() has to accept a null plan and return an object that can still be asked for its
        // text.
        QTest::newRow("null plan: empty") << QSharedPointer<const Base>() << "";

        // A plain plan object that was handed a backup plan's XML reports the backup kind but holds
        // none of its fields; it gets no text rather than made-up values.
        QSharedPointer<Base> plain(new Base);
        // fromXml reports failure, yet the object reads type 0 and subtype 1 afterwards, the
        // numbers of a file backup. Choosing the detail class by these numbers alone would treat
        // the object as a BackupFile, which it is not.
        QVERIFY(!plain->fromXml(backupToS3()->toXml()));
        QCOMPARE(plain->type(), 0);
        QCOMPARE(plain->subtype(), 1);
        QTest::newRow("backup kind in a plain plan object: empty") << plain.staticCast<const Base>() << "";
    }

    void kinds() {
        QFETCH(QSharedPointer<const Base>, plan);
        QFETCH(QString, expected);
        const QString out = textOf(plan);
        QCOMPARE(out.split('\n'), expected.split('\n'));
    }

    void oneLookupPerDetailObject() {
        // Earlier tests have left their own lookups in the journal, so it is removed to make the
        // count start from 0.
        QFile::remove(journalPath());

        const QSharedPointer<PlanInfo> info = PlanInfo::create(backupToS3());
        QCOMPARE(lookupsInJournal(), 1);
        // Asks for the text twice; the count after it must still be 1, which shows that the
        // account is fetched in create() and kept.
        QCOMPARE(info->summary(), info->summary());
        QCOMPARE(lookupsInJournal(), 1);

        // With no plan there is no account to ask for, so the count stays where it was.
        const QSharedPointer<PlanInfo> empty = PlanInfo::create(QSharedPointer<const Base>());
        QCOMPARE(empty->summary(), QString());
        QCOMPARE(lookupsInJournal(), 1);
    }

    void failedLookupShowsUnknown() {
        // Queues an error as the answer to a connection request. The plan's account does exist, so
        // "Unknown" can only come from the failed lookup.
        QVERIFY(writeScript(QJsonObject{{"getConnections", QJsonArray{QJsonObject{{"error", true}}}}}));
        const QStringList lines = textOf(backupToS3()).split('\n');
        QVERIFY(lines.contains(QStringLiteral("Destination name     : Unknown")));
        // Without an answer the account's type is unknown too, so the storage lines go just as
        // they do for an account that is not there.
        QVERIFY(!anyLineStartsWith(lines, QStringLiteral("Storage class          : ")));
        QVERIFY(!anyLineStartsWith(lines, QStringLiteral("Use SSE                : ")));
    }

    // Writes the object between two brackets, so that a line break or blank added by the stream
    // operator would show up against summary().
    void streamWritesTheTextAlone() {
        const QSharedPointer<PlanInfo> info = PlanInfo::create(restoreFromS3());
        QString written;
        QTextStream stream(&written);
        stream << QStringLiteral("[") << info << QStringLiteral("]");
        stream.flush();
        QCOMPARE(written, QLatin1Char('[') + info->summary() + QLatin1Char(']'));
    }
};

int main(int argc, char* argv[]) {
    // Dates, times and day names come from the system locale and time zone.
    qputenv("LC_ALL", "C.UTF-8");
    // Set before the application object exists, so Qt does not pick up the machine's own locale or
    // zone first. The expected day names and times hold only under these values.
    qputenv("TZ", "UTC");
    // Makes the C library take over the TZ value just set.
    tzset();
    QCoreApplication app(argc, argv);
    // Tested before QtTest sees the arguments, as it would try to read the branding JSON and the
    // account id as options or test names.
    if (argc >= 2 && qstrcmp(argv[1], BrandingMode) == 0)
        return brandingChild(argc, argv);
    PlanInfoTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_planinfo.moc"
