/*
 * Runs the zunV2 command line with real arguments and compares its text, its exit status and the
 * requests in the service journal with fixed expectations. addRepository writes one small
 * repository as the service's state file and pins time zone and locale; the expected lines defined
 * below it spell out how that state must print, so the two have to change together. A test builds
 * its own CliRun, fills it, optionally scripts an answer for one request, runs a command and then
 * reads the journal back through requests(). Tests that call zunV2 several times on one CliRun
 * rely on the state the earlier call left in the service.
 */
#include "CliRun.h"

#include "platform/storage/PasswordVerifier.h"

#include <QtTest>

// zunV2 storage list, deep-sync and delete against the stand-in service: the shared option checks,
// the listing tree level by level, the content pages, need-retry answers on every level of the
// walk, the deep synchronisation and the removal of backup data with what it leaves behind.
namespace {

// Closes the output of a run that ends well, and its leading newline leaves a blank line after the
// command's own text. Refused runs are compared without it, so appending it also asserts that the
// run got to its end.
const QString Success = QStringLiteral("\nSuccess.\n");
// Requests are identified by these braced upper-case strings. The same string selects entries in
// the journal and names the request whose answer a test scripts, so it must match the journal's
// "name" exactly.
const QString GetConnection = QStringLiteral("{184E5047-7039-4684-BD6A-137970A5700F}");
const QString GetBunchList = QStringLiteral("{33DF6975-2C49-431B-98D0-0ED4F117090A}");
const QString GetGenerationList = QStringLiteral("{2F5C678D-9F4A-4783-BCD6-112497F4DC9B}");
const QString GetRestorePointList = QStringLiteral("{3F305E04-4CAD-41C8-934B-7A74DF47E6B8}");
const QString GetContent = QStringLiteral("{FC29F0FA-6652-4BB8-AA28-EB4FD99806AE}");
const QString StartDeepSync = QStringLiteral("{AFEC96B7-4B76-456F-8B5D-251200D23F8C}");
const QString RemoveDataBunch = QStringLiteral("{06CF4A0A-5762-402F-A3D9-0B968F5B8F41}");
const QString RemoveDataGeneration = QStringLiteral("{52C2E279-DA63-4829-971F-218D21195F6D}");

// The ids are written in lower case with braces because the listings print them that way. Requests
// may carry another case, so the tests lower what was sent before comparing it with these
// constants.
const QString AccountId = QStringLiteral("{5b1e7a90-3c2d-4e8f-9a1b-2c3d4e5f6a7b}");
const QString EmptyAccountId = QStringLiteral("{6c2f8b01-4d3e-4f90-8b2c-3d4e5f6a7b8c}");
const QString DocsId = QStringLiteral("{c0ffee00-1234-4abc-8def-0123456789ab}");
const QString OtherId = QStringLiteral("{d1e2f3a4-b5c6-4d7e-8f90-a1b2c3d4e5f6}");
const QString FlaggedId = QStringLiteral("{9e8d7c6b-5a49-4382-9170-fedcba987654}");
const QString PlainId = QStringLiteral("{1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d}");
const QString ManyId = QStringLiteral("{2b3c4d5e-6f70-4b8c-9dae-1f2a3b4c5d6e}");

// Times of the repository in UTC; the runs show them in Berlin time and the US English form.
const char* const FullStart = "2023-03-05T13:07:12.000Z";
// In March Berlin is one hour ahead of UTC, so 10:00 here is listed as 11:00 AM, and the hidden
// point an hour later as 12:00 PM.
const char* const IncrementalStart = "2023-03-06T10:00:00.000Z";
const char* const HiddenStart = "2023-03-06T11:00:00.000Z";
const char* const OtherTypeStart = "2023-03-07T08:30:00.000Z";
// Daylight saving time has begun by this date, so Berlin is two hours ahead and 06:00 UTC prints
// as 8:00 AM. Together with the March times this covers both offsets of the zone.
const char* const PlainStart = "2023-04-01T06:00:00.000Z";
const char* const ManyStart = "2023-05-01T06:00:00.000Z";

// Takes plain C strings so that argument lists stay short. Callers pass pointers such as
// PlainId.toUtf8().constData(), whose buffer lives only to the end of the full expression; that is
// enough because each word is copied into a QString before this returns. Keeping such a pointer in
// a variable for a later call would leave it dangling.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* word : list)
        out.append(QString::fromUtf8(word));
    return out;
}

// Builds one content item in the service's form. The listing prints it as the path, " - " and the
// type name, so TypeName is also the visible text.
QJsonObject entry(const QString& path, bool folder = false) {
    return QJsonObject{
        {QStringLiteral("Path"), path},
        {QStringLiteral("TypeName"), folder ? QStringLiteral("Folder") : QStringLiteral("File")}};
}

// The defaults describe a plain successful point without content, so a call spells out only what
// differs. As the expected lines show, backupType 0 prints (Full), 2 prints (Incremental) and 1
// prints no label; status 1 prints Warning and 2 prints Fail; type 2 keeps the point out of a
// listing without --all.
QJsonObject point(const QString& generation, const char* start, int backupType, int status = 0,
                  int deepSync = 0, bool encrypted = false, int type = 0,
                  const QJsonArray& files = QJsonArray()) {
    return QJsonObject{{QStringLiteral("StartDate"), QString::fromLatin1(start)},
                       {QStringLiteral("GenerationId"), generation},
                       {QStringLiteral("BackupType"), backupType},
                       {QStringLiteral("Status"), status},
                       {QStringLiteral("DeepSync"), deepSync},
                       {QStringLiteral("IsEncrypted"), encrypted},
                       {QStringLiteral("Type"), type},
                       {QStringLiteral("Files"), files}};
}

// Three of these entries lie below /data, /data itself is the folder that a path filter names, and
// /etc/hosts lies outside it. The path row of listingTree_data depends on this order and on these
// counts.
const QJsonArray SmallContent{entry(QStringLiteral("/data"), true), entry(QStringLiteral("/data/a.txt")),
                              entry(QStringLiteral("/data/sub"), true),
                              entry(QStringLiteral("/data/sub/b.txt")), entry(QStringLiteral("/etc/hosts"))};

// Names are padded to five digits, so 1,300 files run from /many/f00000 to /many/f01299 and the
// number in a name equals the item's offset. contentPaging rebuilds its expected lines from the
// same pattern.
QJsonArray manyFiles(int count) {
    QJsonArray files;
    for (int i = 0; i < count; ++i)
        files.append(entry(QStringLiteral("/many/f%1").arg(i, 5, 10, QLatin1Char('0'))));
    return files;
}

// The account "Local" holds two bunches: "Docs set" with a generation that carries every flag (its
// points of each kind, a verifier of `password`), a plain one and one of 1,300 files; "Other set"
// holds no generation. The account "Empty" holds nothing. The service moves this state-file form
// into its tables.
void addRepository(CliRun& run, const QString& password = QStringLiteral("secret")) {
    // Only this account gets an entry under "repositories" below. "Empty" has an account but no
    // repository data, which is the case behind "Storage does not contain bunches".
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    run.addAccount(QStringLiteral("Empty"), 1, QJsonObject(), EmptyAccountId);
    // The generation carries its own counts and flags next to those of its points: WarningCount 1
    // and ErrorCount 2 give "Warnings" and "Errors" on the generation line, whatever the points
    // say. The hint is stored as Base64 of its UTF-8 bytes, and its umlauts show whether the
    // decoding keeps them. The state holds a verifier derived from the password and not the
    // password, so a test can search the journal for the clear text.
    const QJsonObject flagged{
        {QStringLiteral("ID"), FlaggedId},
        {QStringLiteral("FirstRestorePoint"), QString::fromLatin1(FullStart)},
        {QStringLiteral("LastRestorePoint"), QString::fromLatin1(OtherTypeStart)},
        {QStringLiteral("WarningCount"), 1},
        {QStringLiteral("ErrorCount"), 2},
        {QStringLiteral("DeepSync"), 1},
        {QStringLiteral("IsEncrypted"), true},
        {QStringLiteral("Hint"), QString::fromLatin1(QStringLiteral("Grüße, Katze").toUtf8().toBase64())},
        {QStringLiteral("PasswordVerifier"),
         ZUN::Info::Repository::PasswordVerifier::derive(password).toJson()},
        {QStringLiteral("restorePoints"),
         QJsonArray{point(FlaggedId, FullStart, 0, 0, 0, false, 0, SmallContent),
                    point(FlaggedId, IncrementalStart, 2, 1, 1, true),
                    point(FlaggedId, HiddenStart, 2, 2, 0, false, 2, SmallContent),
                    point(FlaggedId, OtherTypeStart, 1)}}};
    // Has no flags, hint or verifier, so it stands for a generation that needs no deep
    // synchronisation, and its line must end right after the id.
    const QJsonObject plain{{QStringLiteral("ID"), PlainId},
                            {QStringLiteral("FirstRestorePoint"), QString::fromLatin1(PlainStart)},
                            {QStringLiteral("LastRestorePoint"), QString::fromLatin1(PlainStart)},
                            {QStringLiteral("restorePoints"), QJsonArray{point(PlainId, PlainStart, 0)}}};
    // 1,300 files are more than two pages of 500, so a listing can be made to need a third page or
    // to run past the end.
    const QJsonObject many{{QStringLiteral("ID"), ManyId},
                           {QStringLiteral("FirstRestorePoint"), QString::fromLatin1(ManyStart)},
                           {QStringLiteral("LastRestorePoint"), QString::fromLatin1(ManyStart)},
                           {QStringLiteral("restorePoints"),
                            QJsonArray{point(ManyId, ManyStart, 0, 0, 0, false, 0, manyFiles(1300))}}};
    const QJsonObject docs{{QStringLiteral("ID"), DocsId},
                           {QStringLiteral("DisplayName"), QStringLiteral("Docs set")},
                           {QStringLiteral("generations"), QJsonArray{flagged, plain, many}}};
    // The empty array gives a bunch that exists but has nothing in it, which must read differently
    // from a bunch that names none.
    const QJsonObject other{{QStringLiteral("ID"), OtherId},
                            {QStringLiteral("DisplayName"), QStringLiteral("Other set")},
                            {QStringLiteral("generations"), QJsonArray()}};
    // The repository is keyed by the account id in upper case with braces, while AccountId itself
    // is lower case; the conversion through QUuid keeps the key in one fixed form.
    run.writeJson(
        QStringLiteral("service/state.json"),
        QJsonObject{{QStringLiteral("repositories"),
                     QJsonObject{{QUuid(AccountId).toString(QUuid::WithBraces).toUpper(),
                                  QJsonObject{{QStringLiteral("bunches"), QJsonArray{docs, other}}}}}}});
    // Expected texts such as "3/5/23 2:07 PM" and the values given to -r hold only for this zone
    // and locale. Without the two settings the results would depend on the machine that runs the
    // tests.
    run.setEnv(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    run.setEnv(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    // Starts with an empty script, so no answer is replaced. Tests that want a special answer call
    // run.script after this function.
    run.setScript(QJsonObject());
}

// Returns the "fields" object of each journal entry with the given name, in journal order. The
// list is empty when nothing was sent, so a size check proves that a command held back, and
// value(0) then yields an empty object instead of failing.
QList<QJsonObject> requests(const CliRun& run, const QString& name) {
    QList<QJsonObject> list;
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name)
            list.append(entry.toObject().value(QStringLiteral("fields")).toObject());
    }
    return list;
}

// Also called while the constants below are initialised. Those run in the order they are written
// in this file, so the ids must stay defined above them.
QString bunchLine(const char* name, const QString& id) {
    return QStringLiteral("\tBunch: %1 %2\n").arg(QString::fromUtf8(name), id);
}

const QString AccountLine = QStringLiteral("Storage: Local\n");
const QString DocsLine = bunchLine("Docs set", DocsId);
// Ends without a newline because the text that follows varies: a listing with -h appends the hint
// to this line, others append the newline directly. PlainLine and ManyLine follow the same rule,
// while the restore point lines carry their newline.
const QString FlaggedLine = QStringLiteral("\t\tGeneration: 3/5/23 2:07 PM - 3/7/23 9:30 AM ") + FlaggedId +
                            QStringLiteral(" - Warnings - Errors - Need deep sync - Encrypted");
const QString PlainLine = QStringLiteral("\t\tGeneration: 4/1/23 8:00 AM - 4/1/23 8:00 AM ") + PlainId;
const QString ManyLine = QStringLiteral("\t\tGeneration: 5/1/23 8:00 AM - 5/1/23 8:00 AM ") + ManyId;
const QString FullPoint = QStringLiteral("\t\t\tRestore point: (Full) 3/5/23 2:07 PM\n");
// The flags here are the point's own: status 1, deep sync 1 and encrypted true, in the order in
// which the line shows them.
const QString IncrementalPoint = QStringLiteral(
    "\t\t\tRestore point: (Incremental) 3/6/23 11:00 AM - Warning - Need deep sync - Encrypted\n");
const QString HiddenPoint = QStringLiteral("\t\t\tRestore point: (Incremental) 3/6/23 12:00 PM - Fail\n");
// Backup type 1 has no label, so the time follows the colon directly without empty parentheses.
const QString OtherTypePoint = QStringLiteral("\t\t\tRestore point: 3/7/23 9:30 AM\n");

} // namespace

// Qt Test calls the private slots in the order of declaration. A slot whose name ends in _data is
// not a test itself: it fills the table for the slot of the same name, which then runs once for
// each row. No state is kept in the class, so the tests do not depend on each other.
class TestZunV2Storage : public QObject {
    Q_OBJECT

private slots:
    void groupHelpListsTheThreeCommands();
    void sharedOptionChecks_data();
    void sharedOptionChecks();
    void listingTree_data();
    void listingTree();
    void accountByIdInAnySpelling();
    void contentPaging_data();
    void contentPaging();
    void contentPagesAskForThePathWithoutItsSlash_data();
    void contentPagesAskForThePathWithoutItsSlash();
    void needRetryAsksTheSameLevelAgain_data();
    void needRetryAsksTheSameLevelAgain();
    void needRetryOnAContentPageIsAnInternalError();
    void serviceRefusalEndsTheRun();
    void deepSync_data();
    void deepSync();
    void deepSyncDoneIsNoLongerNeeded();
    void deepSyncWithAWrongPasswordLeavesItNeeded();
    void deepSyncTakesThePasswordAsThePlanKeepsIt();
    void deleteListing_data();
    void deleteListing();
    void deleteWithUnknownGenerationRemovesNothing_data();
    void deleteWithUnknownGenerationRemovesNothing();
    void managedModeDeleteFollowsTheBranding_data();
    void managedModeDeleteFollowsTheBranding();
};

void TestZunV2Storage::groupHelpListsTheThreeCommands() {
    CliRun run;
    // The group name alone, without a subcommand, prints the command table and counts as success,
    // but without the closing Success text. No account is needed for it, so the repository is not
    // set up.
    const CliRun::Result r = run.zunV2(words({"storage"}));
    compareOutput(r, QStringLiteral("\tdeep-sync            - storage deepsync\n"
                                    "\tdelete               - storage delete backup data\n"
                                    "\tlist                 - storage list\n\n\n"));
    QCOMPARE(r.status, 0);
}

// Two kinds of refusal share this table and differ by exit status. Wrong or missing options end
// with 2, while well-formed options whose account cannot be found end with 255.
void TestZunV2Storage::sharedOptionChecks_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    const QString incompatibleAccount =
        QStringLiteral("Options [ a,account ] and [ i,account-id ] are incompatible.\n\n");
    const QString missingAccount =
        QStringLiteral("Options [ a,account ] or [ i,account-id ] is mandatory.\n\n");
    const QString limit = QStringLiteral("Limit value should be greater zero.\n\n");
    // The id "x" is no UUID, yet the conflict between the two options is what gets reported, so
    // that check comes before the value is looked at.
    QTest::newRow("account by name and by id")
        << words({"storage", "list", "-a", "Local", "-i", "x"}) << incompatibleAccount << 2;
    QTest::newRow("no account") << words({"storage", "list", "-b", "Docs set"}) << missingAccount << 2;
    QTest::newRow("delete: no account") << words({"storage", "delete", "-c"}) << missingAccount << 2;
    QTest::newRow("bunch by name and by id")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "--bunch-id", "x"})
        << QStringLiteral("Options [ b,bunch ] and [ bunch-id ] are incompatible.\n\n") << 2;
    // Zero, a negative number and text that is no number all lead to the same message, so a limit
    // has to parse and be at least 1.
    QTest::newRow("limit 0") << words({"storage", "list", "-a", "Local", "--limit", "0"}) << limit << 2;
    QTest::newRow("limit -3") << words({"storage", "list", "-a", "Local", "--limit", "-3"}) << limit << 2;
    QTest::newRow("limit abc") << words({"storage", "list", "-a", "Local", "--limit", "abc"}) << limit << 2;
    // The missing generation is reported together with "Unknown command.", so both texts belong to
    // the expected output of this one refusal.
    QTest::newRow("deep-sync without generation")
        << words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set"})
        << QStringLiteral("Option [ g,generation ] is mandatory.\n\nUnknown command.\n\n") << 2;
    QTest::newRow("account name that names none")
        << words({"storage", "list", "-a", "Nobody"})
        << QStringLiteral("Error: specified account doesn't exist\n") << 255;
    QTest::newRow("account id that is no UUID")
        << words({"storage", "list", "-i", "Local"})
        << QStringLiteral("Error: specified account doesn't exist\n") << 255;
}

// Every refusal comes before any request of the walk.
void TestZunV2Storage::sharedOptionChecks() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);
    CliRun run;
    addRepository(run);
    const CliRun::Result r = run.zunV2(arguments);
    compareOutput(r, output);
    QCOMPARE(r.status, status);
    // An empty list of request names shows that even the unknown account was refused without
    // asking the service.
    QCOMPARE(v2Names(run), QStringList());
}

// The rows go down the tree one level at a time. The listing is lenient: a bunch, generation or
// restore point that matches nothing, or that is given without its parent level, makes it show the
// choices of the last level it could resolve. The deep-sync and delete tests expect a refusal for
// the same input.
void TestZunV2Storage::listingTree_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    const QString otherLine = bunchLine("Other set", OtherId);
    QTest::newRow("account: every bunch")
        << words({"storage", "list", "-a", "Local"}) << AccountLine + DocsLine + otherLine;
    QTest::newRow("account without bunches")
        << words({"storage", "list", "-a", "Empty"})
        << QStringLiteral("Storage: Empty\n\tStorage does not contain bunches\n");
    // Only the case differs from "Docs set", so this row also fixes that bunch names are matched
    // case-sensitively.
    QTest::newRow("bunch that names none: every bunch")
        << words({"storage", "list", "-a", "Local", "-b", "docs set"}) << AccountLine + DocsLine + otherLine;
    QTest::newRow("generation without bunch: every bunch")
        << words({"storage", "list", "-a", "Local", "-g", PlainId.toUtf8().constData()})
        << AccountLine + DocsLine + otherLine;
    QTest::newRow("bunch: every generation, flags in order")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + PlainLine + QLatin1Char('\n') +
               ManyLine + QLatin1Char('\n');
    // Only the flagged generation has a hint. The two others must print as they do without -h,
    // with no empty " - Hint : " behind them.
    QTest::newRow("bunch with hints: decoded, none for an empty hint")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-h"})
        << AccountLine + DocsLine + FlaggedLine + QStringLiteral(" - Hint : Grüße, Katze\n") + PlainLine +
               QLatin1Char('\n') + ManyLine + QLatin1Char('\n');
    QTest::newRow("bunch without generations")
        << words({"storage", "list", "-a", "Local", "--bunch-id", OtherId.toUtf8().constData()})
        << AccountLine + otherLine + QStringLiteral("\tBunch does not contain generations.\n");
    QTest::newRow("generation that is no UUID: every generation")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", "latest"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + PlainLine + QLatin1Char('\n') +
               ManyLine + QLatin1Char('\n');
    // Three of the four points appear. The one of type 2 is left out, and the row after this adds
    // --all and finds it in its place by time, before the last point.
    QTest::newRow("generation: restore points but the hidden one")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData()})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + FullPoint + IncrementalPoint +
               OtherTypePoint;
    QTest::newRow("generation with --all: every restore point")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData(),
                  "--all"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + FullPoint + IncrementalPoint +
               HiddenPoint + OtherTypePoint;
    // One minute beside the real 2:07 PM is already no match, and the command falls back to the
    // list of points instead of taking the nearest one.
    QTest::newRow("restore point that names none: the points")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData(),
                  "-r", "3/5/23 2:08 PM"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + FullPoint + IncrementalPoint +
               OtherTypePoint;
    QTest::newRow("restore point without generation: the generations")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-r", "3/5/23 2:07 PM"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + PlainLine + QLatin1Char('\n') +
               ManyLine + QLatin1Char('\n');
    const QString content = QStringLiteral("\t\t\t\t/data - Folder\n\t\t\t\t/data/a.txt - File\n"
                                           "\t\t\t\t/data/sub - Folder\n\t\t\t\t/data/sub/b.txt - File\n"
                                           "\t\t\t\t/etc/hosts - File\n");
    // The point starts at 13:07:12 UTC, but the text that selects it has no seconds, so the match
    // works on the time as it is displayed. Once a point is chosen, its siblings disappear from
    // the output and its content follows.
    QTest::newRow("restore point: its content")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData(),
                  "-r", "3/5/23 2:07 PM"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + FullPoint + content;
    // Naming the hidden point by its time is enough to show it; --all is needed only to see it
    // among the others.
    QTest::newRow("hidden restore point chosen by its time")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData(),
                  "-r", "3/6/23 12:00 PM"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + HiddenPoint + content;
    // Below /data there are a.txt, sub and sub/b.txt; the folder /data itself does not count.
    // Offset 1 skips a.txt and limit 2 takes the remaining two, which gives /data/sub and
    // /data/sub/b.txt. If /data counted, the result would start with a.txt.
    QTest::newRow("content below a path, offset and limit")
        << words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData(),
                  "-r", "3/5/23 2:07 PM", "--path", "/data", "--offset", "1", "--limit", "2"})
        << AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + FullPoint +
               QStringLiteral("\t\t\t\t/data/sub - Folder\n\t\t\t\t/data/sub/b.txt - File\n");
}

void TestZunV2Storage::listingTree() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    CliRun run;
    addRepository(run);
    const CliRun::Result r = run.zunV2(arguments);
    // Also the fallback rows end in Success with status 0: for the listing an unmatched name is no
    // error.
    compareOutput(r, output + Success);
    QCOMPARE(r.status, 0);
}

// --account-id and --bunch-id are read as UUIDs: braces and the case of the digits do not matter.
void TestZunV2Storage::accountByIdInAnySpelling() {
    CliRun run;
    addRepository(run);
    // Cuts the first and last character, which are the braces, and raises the rest. The bunch id
    // below keeps its braces, so the two options cover both spellings.
    const QString account = AccountId.mid(1, AccountId.size() - 2).toUpper();
    const QString bunch = DocsId.toUpper();
    const CliRun::Result r = run.zunV2({QStringLiteral("storage"), QStringLiteral("list"),
                                        QStringLiteral("-i"), account, QStringLiteral("--bunch-id"), bunch});
    compareOutput(r, AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + PlainLine +
                         QLatin1Char('\n') + ManyLine + QLatin1Char('\n') + Success);
    // The full listing alone would not show which id was sent, so the journal must name the
    // account that was meant.
    QCOMPARE(requests(run, GetBunchList).value(0).value(QStringLiteral("connectionId")).toString().toLower(),
             AccountId);
}

// limits and offsets list the values of each expected request in order; first and count describe
// the files that must be printed. Empty strings for limit and offset mean that the option is left
// off the command line.
void TestZunV2Storage::contentPaging_data() {
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QList<int>>("limits");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("limit 1200: pages of 500, 500 and 200")
        << QStringLiteral("1200") << QStringLiteral("0") << QList<int>{500, 500, 200}
        << QList<int>{0, 500, 1000} << 0 << 1200;
    // Without options one request for 500 files is made and nothing more, although 800 files
    // remain: the default limit is used up by the first page.
    QTest::newRow("default limit: one full page, then the end")
        << QString() << QString() << QList<int>{500} << QList<int>{0} << 0 << 500;
    // From offset 600 the first page holds 500 files and the second, at 1100, only the last 200.
    // The command does not take the short page as the end: it asks again at 1300 and gets nothing.
    // The third limit is 200 because 1200 is reduced by what was asked for, 500 twice, and not by
    // the 700 files received. Printed are f00600 to f01299.
    QTest::newRow("short page asks again, the empty one ends it")
        << QStringLiteral("1200") << QStringLiteral("600") << QList<int>{500, 500, 200}
        << QList<int>{600, 1100, 1300} << 600 << 700;
    // The -5 is passed on unchanged, and the answer reports 0 as the offset it used. The next
    // request is therefore 0 + 500 = 500; adding to the -5 that was sent would give 495 and repeat
    // five files. The second limit is the remaining 600 - 500 = 100.
    QTest::newRow("negative offset: the service starts at the top and says so")
        << QStringLiteral("600") << QStringLiteral("-5") << QList<int>{500, 100} << QList<int>{-5, 500} << 0
        << 600;
}

// Each page asks from the offset the previous answer gave plus what it held.
void TestZunV2Storage::contentPaging() {
    QFETCH(QString, limit);
    QFETCH(QString, offset);
    QFETCH(QList<int>, limits);
    QFETCH(QList<int>, offsets);
    QFETCH(int, first);
    QFETCH(int, count);
    CliRun run;
    addRepository(run);
    QStringList arguments = words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g",
                                   ManyId.toUtf8().constData(), "-r", "5/1/23 8:00 AM"});
    if (!limit.isEmpty())
        arguments << QStringLiteral("--limit") << limit;
    if (!offset.isEmpty())
        arguments << QStringLiteral("--offset") << offset;
    const CliRun::Result r = run.zunV2(arguments);
    QCOMPARE(r.status, 0);
    // Only the chosen generation and restore point are named above the files, and all pages run
    // together with no heading or gap between them.
    QString expected =
        AccountLine + DocsLine + ManyLine + QStringLiteral("\n\t\t\tRestore point: (Full) 5/1/23 8:00 AM\n");
    for (int i = first; i < first + count; ++i)
        expected += QStringLiteral("\t\t\t\t/many/f%1 - File\n").arg(i, 5, 10, QLatin1Char('0'));
    compareOutput(r, expected + Success);
    QList<int> sentLimits;
    QList<int> sentOffsets;
    for (const QJsonObject& fields : requests(run, GetContent)) {
        sentLimits.append(fields.value(QStringLiteral("limit")).toInt());
        sentOffsets.append(fields.value(QStringLiteral("offset")).toInt());
        // The request carries the stored UTC time in full, although the command line gave it in
        // local time and in the short display form.
        QCOMPARE(fields.value(QStringLiteral("restorePoint")).toString(), QString::fromLatin1(ManyStart));
        // Without --path the key must be missing altogether, not present with an empty value.
        QVERIFY(!fields.contains(QStringLiteral("path")));
    }
    QCOMPARE(sentLimits, limits);
    QCOMPARE(sentOffsets, offsets);
}

void TestZunV2Storage::contentPagesAskForThePathWithoutItsSlash_data() {
    QTest::addColumn<QString>("path");
    // A QJsonValue column can also say that a key is absent. QJsonObject::value returns Undefined
    // for a missing key, which is different from null and from an empty string.
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("one trailing slash goes")
        << QStringLiteral("/data/") << QJsonValue(QStringLiteral("/data"));
    QTest::newRow("a single slash is no path") << QStringLiteral("/") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("an empty path is no path") << QString() << QJsonValue(QJsonValue::Undefined);
}

void TestZunV2Storage::contentPagesAskForThePathWithoutItsSlash() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, sent);
    CliRun run;
    addRepository(run);
    // The path is appended after words() has built the list because it comes from the table as a
    // QString, and in one row it is empty but still has to be passed as an argument.
    const CliRun::Result r =
        run.zunV2(words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g",
                         FlaggedId.toUtf8().constData(), "-r", "3/5/23 2:07 PM", "--path"})
                  << path);
    QCOMPARE(r.status, 0);
    QCOMPARE(requests(run, GetContent).value(0).value(QStringLiteral("path")), sent);
}

// The commands do not all walk equally deep, so the table pairs each with the requests it makes on
// the way. Deep-sync has no row for restore points, while deleting a generation lists its points
// first and so has one.
void TestZunV2Storage::needRetryAsksTheSameLevelAgain_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // Goes as far as the restore points, so this one command passes through all four levels that
    // the following rows interrupt.
    const QStringList points =
        words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", PlainId.toUtf8().constData()});
    const QString pointsOutput = AccountLine + DocsLine + PlainLine +
                                 QStringLiteral("\n\t\t\tRestore point: (Full) 4/1/23 8:00 AM\n") + Success;
    QTest::newRow("account") << GetConnection << points << pointsOutput;
    QTest::newRow("bunches") << GetBunchList << points << pointsOutput;
    QTest::newRow("generations") << GetGenerationList << points << pointsOutput;
    QTest::newRow("restore points") << GetRestorePointList << points << pointsOutput;
    // Uses the flagged generation with its password, since the plain one would be refused as
    // needing no synchronisation.
    const QStringList deepSync = words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                                        FlaggedId.toUtf8().constData(), "-p", "secret"});
    const QString deepSyncOutput = QStringLiteral("Deep sync success.\n") + Success;
    QTest::newRow("deep-sync: account") << GetConnection << deepSync << deepSyncOutput;
    QTest::newRow("deep-sync: bunches") << GetBunchList << deepSync << deepSyncOutput;
    QTest::newRow("deep-sync: generations") << GetGenerationList << deepSync << deepSyncOutput;
    const QStringList remove = words(
        {"storage", "delete", "-a", "Local", "-b", "Docs set", "-g", PlainId.toUtf8().constData(), "-c"});
    // The command prints its own "Success." after the removal, and the general closing text
    // follows it. Both are expected.
    const QString removeOutput =
        QStringLiteral(
            "Storage: Local\n\tBunch: Docs set\n\t\tGeneration: 4/1/23 8:00 AM - 4/1/23 8:00 AM - WILL "
            "BE DELETED\n\t\t\t       (Full): 4/1/23 8:00 AM - WILL BE DELETED\nSuccess.\n") +
        Success;
    QTest::newRow("delete: account") << GetConnection << remove << removeOutput;
    QTest::newRow("delete: bunches") << GetBunchList << remove << removeOutput;
    QTest::newRow("delete: generations") << GetGenerationList << remove << removeOutput;
    QTest::newRow("delete: restore points") << GetRestorePointList << remove << removeOutput;
}

// A need-retry answer prints nothing and sends the same request again once the wait is over.
void TestZunV2Storage::needRetryAsksTheSameLevelAgain() {
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    CliRun run;
    addRepository(run);
    // The array holds a single answer with status 5, so the first request of this name is told to
    // wait and the second is answered normally. The rest of the walk is not scripted.
    run.script(command, QJsonArray{QJsonObject{{QStringLiteral("status"), 5}}});
    const CliRun::Result r = run.zunV2(arguments);
    compareOutput(r, output);
    QCOMPARE(r.status, 0);
    const QList<QJsonObject> sent = requests(run, command);
    // Exactly two requests prove one repetition. Comparing their fields shows that the retry
    // carries the same data, and the unchanged output shows that no line was printed twice.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(1), sent.at(0));
}

void TestZunV2Storage::needRetryOnAContentPageIsAnInternalError() {
    CliRun run;
    addRepository(run);
    // The same status 5 that the levels above content answer with a retry ends the run here.
    // Changing the retry handling for all requests alike would break this test.
    run.script(GetContent, QJsonArray{QJsonObject{{QStringLiteral("status"), 5}}});
    const CliRun::Result r = run.zunV2(words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g",
                                              PlainId.toUtf8().constData(), "-r", "4/1/23 8:00 AM"}));
    // The lines down to the restore point were already printed when the page failed, so they stay
    // in the output and the error text follows them.
    compareOutput(r, AccountLine + DocsLine + PlainLine +
                         QStringLiteral("\n\t\t\tRestore point: (Full) 4/1/23 8:00 AM\nInternal error\n"));
    QCOMPARE(r.status, 255);
    // A single request confirms that the page was not asked for again.
    QCOMPARE(requests(run, GetContent).size(), 1);
}

void TestZunV2Storage::serviceRefusalEndsTheRun() {
    CliRun run;
    addRepository(run);
    // Any text would do as the message, because the command passes it to the user as it came, with
    // nothing but a newline added.
    run.script(GetGenerationList, QJsonArray{QJsonObject{{QStringLiteral("status"), 3},
                                                         {QStringLiteral("message"), "Repository busy"}}});
    const CliRun::Result r = run.zunV2(words({"storage", "list", "-a", "Local", "-b", "Docs set"}));
    compareOutput(r, AccountLine + DocsLine + QStringLiteral("Repository busy\n"));
    QCOMPARE(r.status, 255);
}

// The password column says two things. Undefined means that no request may be sent at all; "****"
// means that one request is expected and that the journal shows its password masked.
void TestZunV2Storage::deepSync_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonValue>("password");
    const QJsonValue notSent(QJsonValue::Undefined);
    QTest::newRow("generation that needs none")
        << words(
               {"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g", PlainId.toUtf8().constData()})
        << QStringLiteral("Generation does not need synchronization\n\n") << 255 << notSent;
    // A missing password is no failure here: the command shows the hint, ends with Success and
    // status 0, and sends nothing. The exit status alone therefore does not tell that a
    // synchronisation was started.
    QTest::newRow("encrypted without password: the hint")
        << words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                  FlaggedId.toUtf8().constData()})
        << QStringLiteral("Need password.\nHint: Grüße, Katze\n") + Success << 0 << notSent;
    QTest::newRow("encrypted with password")
        << words({"storage", "deep-sync", "-a", "Local", "--bunch-id", DocsId.toUtf8().constData(), "-g",
                  FlaggedId.toUtf8().constData(), "-p", "secret"})
        << QStringLiteral("Deep sync success.\n") + Success << 0 << QJsonValue(QStringLiteral("****"));
    // The blanks are not trimmed, so "  secret  " is a different password from "secret". The
    // request is still sent, since the mismatch is found by the service's check of the verifier
    // and not by the options.
    QTest::newRow("blanks around the password are part of it")
        << words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                  FlaggedId.toUtf8().constData(), "-p", "  secret  "})
        << QStringLiteral("The password does not match the generation's encryption\n") << 255
        << QJsonValue(QStringLiteral("****"));
    QTest::newRow("encrypted with a wrong password")
        << words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                  FlaggedId.toUtf8().constData(), "-p", "Secret!"})
        << QStringLiteral("The password does not match the generation's encryption\n") << 255
        << QJsonValue(QStringLiteral("****"));
    // This id is a well-formed UUID that no generation has. The next row uses a word that is no
    // UUID, and both must end in the same message.
    QTest::newRow("generation that names none")
        << words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                  "{00000000-0000-4000-8000-000000000001}"})
        << QStringLiteral("Generation with specified id not found.\n\n") << 255 << notSent;
    QTest::newRow("generation that is no UUID")
        << words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g", "latest"})
        << QStringLiteral("Generation with specified id not found.\n\n") << 255 << notSent;
    QTest::newRow("bunch that names none")
        << words(
               {"storage", "deep-sync", "-a", "Local", "-b", "Nothing", "-g", FlaggedId.toUtf8().constData()})
        << QStringLiteral("Bunch with specified id(or name) not found.\n\n") << 255 << notSent;
}

// The request goes only for a generation that needs it, and with a password only when one was given.
void TestZunV2Storage::deepSync() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QJsonValue, password);
    CliRun run;
    addRepository(run);
    const CliRun::Result r = run.zunV2(arguments);
    compareOutput(r, output);
    QCOMPARE(r.status, status);
    const QList<QJsonObject> sent = requests(run, StartDeepSync);
    // A refused password still counts as one request, so the number depends on whether a password
    // was given and not on the outcome.
    QCOMPARE(sent.size(), password.isUndefined() ? 0 : 1);
    if (!sent.isEmpty()) {
        QCOMPARE(sent.at(0).value(QStringLiteral("generationId")).toString().toLower(), FlaggedId);
        QCOMPARE(sent.at(0).value(QStringLiteral("bunchId")).toString().toLower(), DocsId);
        QCOMPARE(sent.at(0).value(QStringLiteral("password")), password);
    }
    const QString log = QString::fromUtf8(run.readFile(QStringLiteral("logs/CommandLineV2.log")));
    QVERIFY(log.contains(QStringLiteral("Command: storage deep-sync ")));
    // Ignoring case makes this one search cover "secret", "  secret  " and "Secret!" alike. The
    // log must keep the command line, which the check before this proves, but with the password
    // replaced.
    QVERIFY(!log.contains(QStringLiteral("secret"), Qt::CaseInsensitive));
    const QString journal = QString::fromUtf8(run.readFile(QStringLiteral("service/journal.jsonl")));
    QVERIFY(!journal.contains(QStringLiteral("secret"), Qt::CaseInsensitive));
    if (!password.isUndefined())
        QVERIFY(log.contains(QStringLiteral(" -p ****")));
}

// After the service has done it, the listing no longer says the generation needs one, and a
// second deep-sync is refused.
void TestZunV2Storage::deepSyncDoneIsNoLongerNeeded() {
    CliRun run;
    addRepository(run);
    const QStringList deepSync = words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                                        FlaggedId.toUtf8().constData(), "-p", "secret"});
    QCOMPARE(run.zunV2(deepSync).status, 0);
    const CliRun::Result listed = run.zunV2(
        words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData()}));
    // " - Need deep sync" is gone from the generation and from its incremental point, while the
    // warning, error and encryption flags stay. FlaggedLine and IncrementalPoint contain the
    // dropped flag, so these lines are written out here.
    compareOutput(listed, AccountLine + DocsLine +
                              QStringLiteral("\t\tGeneration: 3/5/23 2:07 PM - 3/7/23 9:30 AM ") + FlaggedId +
                              QStringLiteral(" - Warnings - Errors - Encrypted\n") + FullPoint +
                              QStringLiteral("\t\t\tRestore point: (Incremental) 3/6/23 11:00 AM - Warning - "
                                             "Encrypted\n") +
                              OtherTypePoint + Success);
    // Repeats the very same command. The only thing that changed is the state in the service, so
    // the refusal shows that the first run was recorded there.
    const CliRun::Result again = run.zunV2(deepSync);
    compareOutput(again, QStringLiteral("Generation does not need synchronization\n\n"));
}

// A refused password changes nothing: the generation still needs the synchronisation, and its
// password then does it.
void TestZunV2Storage::deepSyncWithAWrongPasswordLeavesItNeeded() {
    CliRun run;
    addRepository(run);
    // All calls of this lambda work on the same run, so each one meets the state that the previous
    // call left.
    const auto deepSync = [&](const char* password) {
        return run.zunV2(words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                                FlaggedId.toUtf8().constData(), "-p", password}));
    };
    const CliRun::Result refused = deepSync("not it");
    compareOutput(refused, QStringLiteral("The password does not match the generation's encryption\n"));
    QCOMPARE(refused.status, 255);
    const CliRun::Result listed = run.zunV2(
        words({"storage", "list", "-a", "Local", "-b", "Docs set", "-g", FlaggedId.toUtf8().constData()}));
    // FlaggedLine and IncrementalPoint still contain the deep sync flag, which is the proof that
    // the refused attempt did not clear it.
    compareOutput(listed, AccountLine + DocsLine + FlaggedLine + QLatin1Char('\n') + FullPoint +
                              IncrementalPoint + OtherTypePoint + Success);
    const CliRun::Result done = deepSync("secret");
    compareOutput(done, QStringLiteral("Deep sync success.\n") + Success);
    QCOMPARE(done.status, 0);
}

// A plan keeps its encryption password as typed, blanks at its ends included, and its generations'
// verifier is made from that: the same password, typed the same way, passes deep-sync.
void TestZunV2Storage::deepSyncTakesThePasswordAsThePlanKeepsIt() {
    CliRun run;
    // Two blanks in front and one behind: with unequal ends, trimming on either side would give a
    // different password and so a mismatch.
    addRepository(run, QStringLiteral("  two words "));
    const auto deepSync = [&](const char* password) {
        return run.zunV2(words({"storage", "deep-sync", "-a", "Local", "-b", "Docs set", "-g",
                                FlaggedId.toUtf8().constData(), "-p", password}));
    };
    // Tried first on purpose. Once a synchronisation has succeeded the generation needs none, and
    // a later attempt would be refused for that reason before its password mattered.
    const CliRun::Result trimmed = deepSync("two words");
    compareOutput(trimmed, QStringLiteral("The password does not match the generation's encryption\n"));
    QCOMPARE(trimmed.status, 255);
    const CliRun::Result typed = deepSync("  two words ");
    compareOutput(typed, QStringLiteral("Deep sync success.\n") + Success);
    QCOMPARE(typed.status, 0);
}

// removal names the request that must be sent and also steers the test: it decides whether a
// generation id is checked and at which level the remaining data is listed.
void TestZunV2Storage::deleteListing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("remaining");
    const QString otherLine = bunchLine("Other set", OtherId);
    QTest::newRow("bunch") << words({"storage", "delete", "-a", "Local", "-b", "Docs set"})
                           << QStringLiteral("Storage: Local\n\tBunch: Docs set - WILL BE DELETED\n")
                           << RemoveDataBunch << AccountLine + otherLine;
    // Unlike the listing, a deletion names the hidden point without --all, since it is removed
    // too. Labels are right-aligned to the 13 characters of "(Incremental)", so "(Full)" gets
    // seven blanks in front. The point without a label has no indentation either, and that line
    // starts with its time.
    QTest::newRow("generation: every restore point, with or without label")
        << words({"storage", "delete", "-a", "Local", "--bunch-id", DocsId.toUtf8().constData(), "-g",
                  FlaggedId.toUtf8().constData()})
        << QStringLiteral("Storage: Local\n\tBunch: Docs set\n"
                          "\t\tGeneration: 3/5/23 2:07 PM - 3/7/23 9:30 AM - WILL BE DELETED\n"
                          "\t\t\t       (Full): 3/5/23 2:07 PM - WILL BE DELETED\n"
                          "\t\t\t(Incremental): 3/6/23 11:00 AM - WILL BE DELETED\n"
                          "\t\t\t(Incremental): 3/6/23 12:00 PM - WILL BE DELETED\n"
                          "3/7/23 9:30 AM - WILL BE DELETED\n")
        << RemoveDataGeneration
        << AccountLine + DocsLine + PlainLine + QLatin1Char('\n') + ManyLine + QLatin1Char('\n');
}

// Without -c the listing is all: nothing is sent and the run fails. With it the service removes
// what was listed, and the next listing shows what is left.
void TestZunV2Storage::deleteListing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, listing);
    QFETCH(QString, removal);
    QFETCH(QString, remaining);
    CliRun run;
    addRepository(run);
    const CliRun::Result unconfirmed = run.zunV2(arguments);
    compareOutput(
        unconfirmed,
        listing + QStringLiteral("Please confirm remove backup data (use parameter --confirm or -c).\n\n"));
    QCOMPARE(unconfirmed.status, 255);
    // The listing is the same with or without confirmation, so only the journal shows that nothing
    // was requested yet.
    QCOMPARE(requests(run, removal).size(), 0);

    // Runs on the state that the unconfirmed call left. Getting the same listing again shows that
    // the first call removed nothing.
    const CliRun::Result confirmed = run.zunV2(QStringList(arguments) << QStringLiteral("-c"));
    compareOutput(confirmed, listing + QStringLiteral("Success.\n") + Success);
    QCOMPARE(confirmed.status, 0);
    const QList<QJsonObject> sent = requests(run, removal);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value(QStringLiteral("bunchId")).toString().toLower(), DocsId);
    if (removal == RemoveDataGeneration)
        QCOMPARE(sent.at(0).value(QStringLiteral("generationId")).toString().toLower(), FlaggedId);

    // After a whole bunch is gone the account level shows what is left. After a generation is gone
    // the bunch still exists, so its remaining generations are listed.
    const QStringList list = removal == RemoveDataBunch
                                 ? words({"storage", "list", "-a", "Local"})
                                 : words({"storage", "list", "-a", "Local", "-b", "Docs set"});
    compareOutput(run.zunV2(list), remaining + Success);
}

void TestZunV2Storage::deleteWithUnknownGenerationRemovesNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // The flagged generation exists, but in "Docs set". The search stays inside the chosen bunch,
    // and the id must not reach across to the generation elsewhere.
    QTest::newRow("generation of another bunch")
        << words({"storage", "delete", "-a", "Local", "-b", "Other set", "-g", FlaggedId.toUtf8().constData(),
                  "-c"})
        << QStringLiteral("Storage: Local\n\tBunch: Other set\n\tBunch does not contain generations.\n"
                          "Generation with specified id not found.\n\n");
    // The generation option was given but does not resolve. Treating it as absent would widen the
    // command to the whole bunch, and -c is already set, so refusing is what protects the data.
    QTest::newRow("generation that is no UUID")
        << words({"storage", "delete", "-a", "Local", "-b", "Docs set", "-g", "latest", "-c"})
        << QStringLiteral("Storage: Local\n\tBunch: Docs set\nGeneration with specified id not found.\n\n");
    // Here the refusal comes before the storage line is printed, whereas the rows above print the
    // levels they could resolve first.
    QTest::newRow("bunch that names none")
        << words({"storage", "delete", "-a", "Local", "-b", "Nothing", "-c"})
        << QStringLiteral("Bunch with specified id(or name) not found.\n\n");
}

void TestZunV2Storage::deleteWithUnknownGenerationRemovesNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    CliRun run;
    addRepository(run);
    const CliRun::Result r = run.zunV2(arguments);
    compareOutput(r, output);
    QCOMPARE(r.status, 255);
    // Both kinds of removal are counted together, so neither the generation nor, by falling back,
    // the bunch may have been requested. The listing that follows confirms that both bunches are
    // still there.
    QCOMPARE(requests(run, RemoveDataBunch).size() + requests(run, RemoveDataGeneration).size(), 0);
    compareOutput(run.zunV2(words({"storage", "list", "-a", "Local"})),
                  AccountLine + DocsLine + bunchLine("Other set", OtherId) + Success);
}

// The command is withheld only if both conditions hold: managed mode and a branding that denies
// deletion. The third row keeps the denial but changes the mode, and the command is available
// again.
void TestZunV2Storage::managedModeDeleteFollowsTheBranding_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("denied");
    QTest::addColumn<bool>("offered");
    QTest::newRow("managed, delete denied") << QStringLiteral("managed") << true << false;
    QTest::newRow("managed, delete allowed") << QStringLiteral("managed") << false << true;
    QTest::newRow("standalone, denial does not apply") << QStringLiteral("standalone") << true << true;
}

void TestZunV2Storage::managedModeDeleteFollowsTheBranding() {
    QFETCH(QString, mode);
    QFETCH(bool, denied);
    QFETCH(bool, offered);
    CliRun run;
    addRepository(run);
    // The mode comes from the environment and the denial from the branding file. Both have to be
    // in place before the command starts.
    run.setEnv(QStringLiteral("ZUN_MODE"), mode);
    run.writeJson(QStringLiteral("config/branding.json"),
                  QJsonObject{{QStringLiteral("DenyStorageMenuItemDelete"), denied}});
    const CliRun::Result r = run.zunV2(words({"storage", "delete", "-a", "Local", "-b", "Docs set", "-c"}));
    if (offered) {
        compareOutput(r, QStringLiteral("Storage: Local\n\tBunch: Docs set - WILL BE DELETED\nSuccess.\n") +
                             Success);
        QCOMPARE(r.status, 0);
    } else {
        // A denied command answers as if it did not exist, with status 2 like other usage errors,
        // and sends no request, even though account, bunch and confirmation are all valid.
        compareOutput(r, QStringLiteral("\nUnknown command.\n\n"));
        QCOMPARE(r.status, 2);
        QCOMPARE(v2Names(run), QStringList());
    }
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file and not in a header; its name
// has to follow the name of this file.
QTEST_GUILESS_MAIN(TestZunV2Storage)
#include "tst_zunv2_storage.moc"
