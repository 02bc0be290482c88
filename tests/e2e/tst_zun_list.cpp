/*
 * Compares the output of zun list byte for byte with JSON built here, for both good and failed
 * queries. initTestCase stores two restore points through the service code in this process, and
 * zun then reads them from the same state folder. The small builders below make the expected
 * objects, so the tests state sizes, dates and flags and not raw text. Most tests share m_stored,
 * including the service scripts laid into it, so a failing step must be used up or cleared before
 * the next test. The last test fills a repository of its own by running a plan.
 */
#include "CliRun.h"

#include "platform/service/RepositoryStore.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// zun list as a script meets it: the usage, the refusals in text and JSON mode, and the JSON result
// of folders and file versions, from a repository stored here and from one a simulated plan run
// made.
namespace {

using Platform::RepositoryStore;

const QByteArray Welcome = "Zun Backup Command Line Interface started\n";
const QByteArray ContentType = "Content-Type: application/json; charset=UTF-8\n\n";
const QByteArray Usage = "list -a <account_name> [-f <path_to_file>] [-d <path_to_dir>] [-json]\n"
                         "    -a account_name  :  Account name\n"
                         "    -f path_to_file  :  Backup file\n"
                         "    -d path_to_dir   :  Backup directory\n"
                         "    -json            :  JSON status to stdout\n"
                         "    -h show help";
const QString AccountId = QStringLiteral("{0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0}");
// One second before midnight on the last day of a month: 60 seconds more gives
// 2019-02-01T00:00:59, so a slip in the date or the time zone shows up in the listing.
const QDateTime Jan31(QDate(2019, 1, 31), QTime(23, 59, 59), Qt::UTC);

// An empty name is kept as a pair of empty quotes, which is what a run without -a shows.
QString notValid(const QString& name) {
    return QStringLiteral("Account name '%1' is not valid. Use 'zun account -l' to list available accounts")
        .arg(name);
}

// QJsonObject keeps its keys sorted, so the order in which the tests write them does not matter,
// and the compact form can be compared as bytes.
QByteArray document(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The result of a run that fails before an account is found: it has no Account member, unlike the
// failures of a later query.
QByteArray failure(const QStringList& errors) {
    return ContentType + document({{"Errors", QJsonArray::fromStringList(errors)}, {"Result", "Fail"}});
}

// The size tells the kind: left out it is -1 and makes a folder whose stored size is 0, while 0
// itself would make an empty file. entry("/data/a.txt", 3) is a file of three bytes.
RepositoryStore::Entry entry(const QString& path, qint64 size = -1, const QDateTime& modified = Jan31) {
    RepositoryStore::Entry made;
    made.path = path;
    made.folder = size < 0;
    made.size = made.folder ? 0 : size;
    made.modified = modified;
    return made;
}

QJsonObject fileObject(const QString& name, qint64 size, const QString& date, bool encrypted) {
    return {
        {"Name", name}, {"Size", size}, {"Date", date}, {"IsCompressed", false}, {"IsEncrypted", encrypted}};
}

// Like fileObject but without a name, because the path stands once above the list of versions.
QJsonObject versionObject(qint64 size, const QString& date, bool encrypted) {
    return {{"Size", size}, {"Date", date}, {"IsCompressed", false}, {"IsEncrypted", encrypted}};
}

// Without an info text the counts are taken from the arrays: two folders and two files give
// "Folders: 2, Files: 2", and an existing empty folder gives two zeros. A missing folder has the
// same empty arrays, so only the text "Not found" tells the two apart.
QJsonObject folderObject(const QString& path, const QJsonArray& folders, const QJsonArray& files,
                         const QString& info = QString()) {
    return {{"Path", path},
            {"Folders", folders},
            {"Files", files},
            {"Info", info.isEmpty()
                         ? QStringLiteral("Folders: %1, Files: %2").arg(folders.size()).arg(files.size())
                         : info}};
}

// The name is fixed to the one account these tests list. The ID is stored with braces but printed
// without them, so it is converted here.
QJsonObject accountObject(const QString& id) {
    return {{"Name", "Docs"},
            {"ID", QUuid(id).toString(QUuid::WithoutBraces)},
            {"Connection", "Connection settings is OK"}};
}

} // namespace

class TestZunList : public QObject {
    Q_OBJECT
private slots:
    // The repository of the account "Docs" is stored by this process in the state folder that the
    // programs then read: two restore points of one backup set.
    void initTestCase() {
        // The variable has to be set before the service is installed, so that this process works
        // in the folder that zun reads later.
        qputenv("ZUN_HOME", m_stored.home().toUtf8());
        Platform::Service::install();
        m_stored.addAccount(QStringLiteral("Docs"), 1, QJsonObject(), AccountId);
        m_stored.addAccount(QStringLiteral("Other"), 1);
        // Both restore points below are given these same two objects, which ties them to one
        // backup set.
        const QJsonObject bunch{{"ID", QUuid::createUuid().toString()}, {"DisplayName", "Docs"}};
        const QJsonObject generation{{"ID", QUuid::createUuid().toString()}};
        const QDateTime start(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
        // deep.txt is in this first point alone, so the listing of /data/sub must reach back to it
        // and show it as not encrypted.
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            QUuid(AccountId), bunch, generation, {{"StartDate", start.toString(Qt::ISODateWithMs)}},
            {entry("/data"), entry("/data/a.txt", 3), entry("/data/sub"), entry("/data/sub/deep.txt", 5),
             entry("/data/empty")}));
        // A day later a.txt has grown from 3 to 4 bytes and is a minute newer, new.txt has come
        // and deep.txt is gone. The whole point is marked encrypted, which is how the expected
        // results show which point an entry came from.
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            QUuid(AccountId), bunch, generation,
            {{"StartDate", start.addDays(1).toString(Qt::ISODateWithMs)}, {"IsEncrypted", true}},
            {entry("/data"), entry("/data/a.txt", 4, Jan31.addSecs(60)), entry("/data/sub"),
             entry("/data/empty"), entry("/data/new.txt", 2)}));
    }

    void usageAndRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        QTest::newRow("alone") << QStringList{"list"} << Welcome + Usage + "\n" << 0;
        QTest::newRow("-h") << QStringList{"list", "-a", "Docs", "-h"} << Welcome + Usage + "\n" << 0;
        // Help in JSON mode is still plain text after the content type, and it ends without the
        // newlines of text mode.
        QTest::newRow("--help in JSON mode")
            << QStringList{"list", "--help", "-json"} << ContentType + Usage << 0;
        // The name is checked before the missing -json, so this message comes first.
        QTest::newRow("no name, text mode")
            << QStringList{"list", "-d", "/data"} << Welcome + notValid(QString()).toUtf8() + "\n"
            << 1;
        // An empty name stops the run at the first check, so there is one error and no "not found"
        // beside it.
        QTest::newRow("no name, JSON mode: before the missing account")
            << QStringList{"list", "-json"} << failure({notValid(QString())}) << 1;
        QTest::newRow("no -json") << QStringList{"list", "-a", "Docs", "-d", "/data"}
                                  << Welcome + "Use -json. Other output formats are not supported now\n\n"
                                  << 1;
        // The missing -json is told before the account is looked up, so an unknown name is not
        // mentioned.
        QTest::newRow("no -json, even for an account that does not exist")
            << QStringList{"list", "-a", "Nobody"}
            << Welcome + "Use -json. Other output formats are not supported now\n\n"
            << 1;
        // A name that is given but unknown yields two errors, in this order.
        QTest::newRow("names are exact: docs is not Docs")
            << QStringList{"list", "-a", "docs", "-d", "/data", "-json"}
            << failure({notValid("docs"), QStringLiteral("Selected account 'docs' not found")}) << 1;
        // An unknown option is told as a plain line after the content type, not as a JSON object,
        // so a script must check the status before it parses.
        QTest::newRow("an unknown option")
            << QStringList{"list", "-a", "Docs", "-x", "-json"} << ContentType + "Unexpected node : -x\n"
            << 1;
    }
    void usageAndRefusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        const CliRun::Result result = m_stored.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.out, output);
        QCOMPARE(result.status, status);
    }

    void accountListFails() {
        // One scripted step serves the single account query of this run; the next test expects
        // that query to work again.
        m_stored.script(QStringLiteral("getConnections"), QJsonArray{QJsonObject{{"error", true}}});
        const CliRun::Result result = m_stored.zun({"list", "-a", "Docs", "-d", "/data", "-json"});
        QCOMPARE(result.out, failure({QStringLiteral("Get accounts list error")}));
        QCOMPARE(result.status, 1);
    }

    // Folders in the order given (one twice), an empty folder, one that does not exist, one with a
    // final slash, and the versions of a changed file and of one never stored.
    void listsFoldersAndVersions() {
        // The two options are mixed on purpose: folders and files go into separate lists, each in
        // the order given, and a repeated folder is listed again.
        const CliRun::Result result = m_stored.zun(
            {"list",          "-a", "Docs",           "-d",   "/data",     "-d", "/data/empty", "-d",
             "/data/missing", "-d", "/data/empty/",   "-d",   "/data/sub", "-d", "/data",       "-f",
             "/data/a.txt",   "-f", "/data/none.txt", "-json"});
        QVERIFY(result.finished);
        // What /data holds over both points: a.txt in its newest state and the folders sorted by
        // name, although sub was stored before empty. The object is used twice below because /data
        // is asked for twice.
        const QJsonObject data =
            folderObject("/data", QJsonArray{QJsonObject{{"Name", "empty"}}, QJsonObject{{"Name", "sub"}}},
                         QJsonArray{fileObject("a.txt", 4, "2019-02-01T00:00:59", true),
                                    fileObject("new.txt", 2, "2019-01-31T23:59:59", true)});
        // The final slash makes /data/empty/ another path that is not found. The versions run from
        // the oldest to the newest, 3 bytes and then 4, each with the encryption flag of its own
        // point. Paths that are not found do not fail the run, so the result is Success.
        const QJsonObject expected{
            {"Account", accountObject(AccountId)},
            {"Directories",
             QJsonArray{data, folderObject("/data/empty", {}, {}),
                        folderObject("/data/missing", {}, {}, "Not found"),
                        folderObject("/data/empty/", {}, {}, "Not found"),
                        folderObject("/data/sub", {},
                                     QJsonArray{fileObject("deep.txt", 5, "2019-01-31T23:59:59", false)}),
                        data}},
            {"FileVersions",
             QJsonArray{
                 QJsonObject{{"Path", "/data/a.txt"},
                             {"Versions", QJsonArray{versionObject(3, "2019-01-31T23:59:59", false),
                                                     versionObject(4, "2019-02-01T00:00:59", true)}},
                             {"Info", "Versions: 2"}},
                 QJsonObject{{"Path", "/data/none.txt"}, {"Versions", QJsonArray()}, {"Info", "Not found"}}}},
            {"Result", "Success"}};
        QCOMPARE(result.out, ContentType + document(expected));
        QCOMPARE(result.status, 0);
    }

    // A listing the service cannot give fails the list with the service's reason: a repository
    // that cannot be read is not an empty one.
    void failedQueryFailsTheList_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("error");
        // An error without a message gets the program's own text. The folder is named twice, yet a
        // single error is expected.
        QTest::newRow("a folder, without a reason")
            << QStringList{"list", "-a", "Docs", "-d", "/data/sub", "-d", "/data/sub", "-json"} << QString()
            << "Get account content error";
        // When the service gives a reason, that text takes the place of the general one.
        QTest::newRow("a file's versions, with the service's reason")
            << QStringList{"list", "-a", "Docs", "-f", "/data/a.txt", "-json"} << "Repository busy"
            << "Repository busy";
    }
    void failedQueryFailsTheList() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        QFETCH(QString, error);
        // The empty list clears what an earlier test may have scripted, so the account is found
        // and the content query is the one that fails.
        m_stored.script(QStringLiteral("getConnections"), QJsonArray());
        m_stored.script(QStringLiteral("getAccountContent"),
                        QJsonArray{QJsonObject{{"error", true}, {"message", reason}}});
        const CliRun::Result result = m_stored.zun(arguments);
        // The account had been found before the query failed, so it is still reported, but no
        // partial folder or version list is.
        const QJsonObject expected{
            {"Account", accountObject(AccountId)}, {"Errors", QJsonArray{error}}, {"Result", "Fail"}};
        QCOMPARE(result.out, ContentType + document(expected));
        QCOMPARE(result.status, 1);
    }

    // The repository a simulated plan run made: the run scanned the folder for real.
    void listsWhatAPlanRunStored() {
        // A separate state folder keeps this plan and its repository apart from the stored one the
        // other tests compare against.
        CliRun run;
        run.setScript(QJsonObject{{"runMs", 0}});
        const QString id = run.addAccount(QStringLiteral("Docs"), 1, QJsonObject());
        const QString data = run.path(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/inner"));
        for (const auto& file : {qMakePair(QStringLiteral("/one.txt"), QByteArray("1")),
                                 qMakePair(QStringLiteral("/inner/two.txt"), QByteArray("22"))}) {
            QFile made(data + file.first);
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.write(file.second);
            // The data must reach the file before its time is set; a later write from the buffer
            // would move the modification time to now.
            made.flush();
            // A fixed time lets the expected dates be constants although the files are made during
            // the test.
            QVERIFY(made.setFileTime(Jan31, QFileDevice::FileModificationTime));
        }
        QCOMPARE(
            run.zunV2({"plan", "create_backup", "-a", "Docs", "-f", "nbf", "-s", data, "-n", "Made", "-c"})
                .status,
            0);
        QCOMPARE(run.zunV2({"plan", "start", "-n", "Made"}).status, 0);
        // Starting the plan does not wait for its end, and listing earlier could meet a repository
        // without the new restore point.
        QVERIFY(waitForTheRunsEnd(run));
        const CliRun::Result result = run.zun(
            {"list", "-a", "Docs", "-d", data, "-d", data + "/inner", "-f", data + "/one.txt", "-json"});
        // The sizes are the lengths of the contents written above, 1 and 2 bytes. The account's ID
        // is made anew in each run, so it is taken from addAccount.
        const QJsonObject expected{
            {"Account", QJsonObject{{"Name", "Docs"},
                                    {"ID", QUuid(id).toString(QUuid::WithoutBraces)},
                                    {"Connection", "Connection settings is OK"}}},
            {"Directories",
             QJsonArray{folderObject(data, QJsonArray{QJsonObject{{"Name", "inner"}}},
                                     QJsonArray{fileObject("one.txt", 1, "2019-01-31T23:59:59", false)}),
                        folderObject(data + "/inner", {},
                                     QJsonArray{fileObject("two.txt", 2, "2019-01-31T23:59:59", false)})}},
            {"FileVersions",
             QJsonArray{QJsonObject{{"Path", data + "/one.txt"},
                                    {"Versions", QJsonArray{versionObject(1, "2019-01-31T23:59:59", false)}},
                                    {"Info", "Versions: 1"}}}},
            {"Result", "Success"}};
        QCOMPARE(result.out, ContentType + document(expected));
        QCOMPARE(result.status, 0);
    }

private:
    // The worker records the end; the test waits for that record, not for a time.
    static bool waitForTheRunsEnd(const CliRun& run) {
        QElapsedTimer waited;
        waited.start();
        // The minute is an upper limit for a run that hangs; a normal one leaves the loop as soon
        // as its end is recorded.
        while (waited.elapsed() < 60000) {
            // The state is read again on each round, because another process changes it.
            const QJsonObject plans = run.state().value(QStringLiteral("plans")).toObject();
            // The first entry is enough, since the test makes a single plan. A status of 2 is
            // taken as the end, and a missing plan or status just means another round.
            if (!plans.isEmpty() &&
                plans.begin().value().toObject().value(QStringLiteral("Status")).toInt() == 2)
                return true;
            QTest::qWait(20);
        }
        // Running out of time is reported as false, which the caller's QVERIFY turns into a
        // failure.
        return false;
    }

    // Shared by the tests of this class, so its accounts and restore points must not be changed by
    // a test; what they script is their own to use up.
    CliRun m_stored;
};

QTEST_GUILESS_MAIN(TestZunList)
#include "tst_zun_list.moc"
