#include "CliRun.h"
#include "FolderTree.h"
#include "platform/crypt/CryptNS.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QtTest>

// The account commands of zunV2 against the stand-in service: the shared option checks, the
// file-system account's save, list, info, delete and sync, the edit lookup, a failed save and the
// secrets' way into the log and the journal.
namespace {

const QString Success = QStringLiteral("\nSuccess.\n");
const QString Unknown = QStringLiteral("\nUnknown command.\n");
const QString SaveStorage = QStringLiteral("{38D04C66-28F5-4523-AFE1-895222149162}");
const QString GetConnectionV2 = QStringLiteral("{184E5047-7039-4684-BD6A-137970A5700F}");

QString logText(const CliRun& run) {
    return QString::fromUtf8(run.readFile(QStringLiteral("logs/CommandLineV2.log")));
}

QJsonObject storedAccount(const CliRun& run, const QString& id) {
    return QJsonDocument::fromJson(run.readFile("accounts/" + QUuid(id).toString().toLower() + ".json"))
        .object();
}

} // namespace

class TestZunV2Account : public QObject {
    Q_OBJECT

private slots:
    void optionChecks_data();
    void optionChecks();
    void fileSystemAddSavesTheFolder();
    void fileSystemFolderChecks_data();
    void fileSystemFolderChecks();
    void fileSystemPrefixStaysInTheFolder_data();
    void fileSystemPrefixStaysInTheFolder();
    void failedSaveEndsOnceWithTheError();
    void editKeepsStoredFolderAndTakesNewPrefix();
    void editLookup_data();
    void editLookup();
    void editLookupRetriesAfterNeedRetry();
    void listPadsTheNames();
    void listEmpty();
    void failuresBeforeAnythingIsWaitedFor_data();
    void failuresBeforeAnythingIsWaitedFor();
    void info_data();
    void info();
    void deleteAccount_data();
    void deleteAccount();
    void failedDeletionIsNoSuccess();
    void sync_data();
    void sync();
    void secretsStayOutOfConsoleLogAndJournal();
};

void TestZunV2Account::optionChecks_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("status");

    QTest::newRow("add without name")
        << QStringList{"account", "add", "filesystem", "-f", "/tmp"} << "Options [ n,name ] is mandatory\n"
        << 2;
    QTest::newRow("edit without name or id") << QStringList{"account", "edit", "filesystem", "-p", "x"}
                                             << "Options [ n,name ] or [ id ] is mandatory\n"
                                             << 2;
    QTest::newRow("edit with name and id")
        << QStringList{"account", "edit", "filesystem", "-n", "a", "--id", QUuid::createUuid().toString()}
        << "Parameter conflict: [ n,name ] and [ id ]\n"
        << 2;
    QTest::newRow("add filesystem without folder")
        << QStringList{"account", "add", "filesystem", "-n", "a"}
        << "Option [ f,folder-path ] is mandatory.\n" + Unknown + "\n"
        << 2;
    QTest::newRow("signature version in lower case")
        << QStringList{"account", "add", "s3compatible", "-n", "a", "-e", "127.0.0.1:1", "-v", "aws4"}
        << Unknown + "\n"
        << 2;
    QTest::newRow("minio without endpoint") << QStringList{"account", "add", "minio", "-n", "a"}
                                            << "Option [ e,endpoint ] is mandatory.\n" + Unknown + "\n"
                                            << 2;
    QTest::newRow("wasabi without bucket")
        << QStringList{"account", "add", "wasabi", "-n", "a", "-a", "AK", "-s", "SK"}
        << "Option [ b,bucket ] is mandatory.\n" + Unknown + "\n"
        << 2;
    QTest::newRow("ssl not a switch") << QStringList{"account", "add", "amazons3", "-n", "a",     "-a", "AK",
                                                     "-s",      "SK",  "-b",       "b",  "--ssl", "yes"}
                                      << "Options [ ssl ] must be 'true' or 'false'.\n" + Unknown + "\n"
                                      << 2;
}

void TestZunV2Account::optionChecks() {
    QFETCH(QStringList, words);
    QFETCH(QString, printed);
    QFETCH(int, status);
    CliRun run;
    run.setScript(QJsonObject());
    const CliRun::Result r = run.zunV2(words);
    compareOutput(r, printed);
    QCOMPARE(r.status, status);
    QVERIFY(lastFields(run, SaveStorage).isEmpty());
}

void TestZunV2Account::fileSystemAddSavesTheFolder() {
    CliRun run;
    run.setScript(QJsonObject());
    const QString folder = run.tmp() + "/backup";
    const CliRun::Result r =
        run.zunV2({"account", "add", "filesystem", "-n", "nas", "-f", folder, "-p", "host1"});
    compareOutput(r, Success);
    QCOMPARE(r.status, 0);
    QVERIFY(QFileInfo(folder + "/ZUN_host1").isDir());
    const QJsonObject fields = lastFields(run, SaveStorage);
    QCOMPARE(fields.value("displayName").toString(), QStringLiteral("nas"));
    QCOMPARE(fields.value("prefix").toString(), QStringLiteral("host1"));
    QCOMPARE(fields.value("type").toInt(), 1);
    QCOMPARE(fields.value("params").toObject(), QJsonObject({{"BackupPrefix", "host1"}, {"Path", folder}}));
    const QJsonObject stored = storedAccount(run, fields.value("ID").toString());
    QCOMPARE(stored.value("DetailParams").toObject().value("Path").toString(), folder);
}

void TestZunV2Account::fileSystemFolderChecks_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("printed");
    QTest::newRow("relative") << "backup"
                              << "Wrong local container specified!\nCan't open file: backup\n";
    QTest::newRow("under a file")
        << "@/file/sub"
        << "Can not create a directory in the specified path!\nCan't open file: @/file/sub\n";
}

void TestZunV2Account::fileSystemFolderChecks() {
    QFETCH(QString, folder);
    QFETCH(QString, printed);
    CliRun run;
    run.setScript(QJsonObject());
    QFile file(run.tmp() + "/file");
    QVERIFY(file.open(QIODevice::WriteOnly));
    folder.replace("@", run.tmp());
    printed.replace("@", run.tmp());
    const CliRun::Result r = run.zunV2({"account", "add", "filesystem", "-n", "nas", "-f", folder});
    compareOutput(r, printed);
    QCOMPARE(r.status, 255);
    QVERIFY(lastFields(run, SaveStorage).isEmpty());
}

// The backup folder is made below the account's folder: a prefix that would lead elsewhere is
// refused before any folder is made or the account is saved.
void TestZunV2Account::fileSystemPrefixStaysInTheFolder_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("folders");
    const QString refused =
        "Wrong backup prefix specified! A prefix may not start with \"/\" or have a \"..\" "
        "part.\nCan't open file: @\n";
    QTest::newRow("parent") << ".." << refused << 255 << QStringList{"nas"};
    QTest::newRow("out through a folder") << "a/../../b" << refused << 255 << QStringList{"nas"};
    QTest::newRow("absolute") << "/abs" << refused << 255 << QStringList{"nas"};
    QTest::newRow("plain name") << "host1" << Success << 0 << QStringList{"nas", "nas/ZUN_host1"};
    QTest::newRow("nested") << "a/b" << Success << 0 << QStringList{"nas", "nas/ZUN_a", "nas/ZUN_a/b"};
}

void TestZunV2Account::fileSystemPrefixStaysInTheFolder() {
    QFETCH(QString, prefix);
    QFETCH(QString, printed);
    QFETCH(int, status);
    QFETCH(QStringList, folders);
    CliRun run;
    run.setScript(QJsonObject());
    const QString area = run.tmp() + "/area";
    const QString folder = area + "/nas";
    QVERIFY(QDir().mkpath(folder));
    const CliRun::Result r =
        run.zunV2({"account", "add", "filesystem", "-n", "nas", "-f", folder, "-p", prefix});
    compareOutput(r, printed.replace("@", folder));
    QCOMPARE(r.status, status);
    QCOMPARE(foldersBelow(area), folders);
    QCOMPARE(lastFields(run, SaveStorage).value("prefix").toString(), status == 0 ? prefix : QString());
}

void TestZunV2Account::failedSaveEndsOnceWithTheError() {
    CliRun run;
    run.script(SaveStorage, QJsonArray{QJsonObject{{"status", 3}, {"message", "Storage is locked"}}});
    const CliRun::Result r = run.zunV2({"account", "add", "filesystem", "-n", "nas", "-f", run.tmp()});
    compareOutput(r, "Storage is locked\n");
    QCOMPARE(r.status, 255);
    QVERIFY(!r.stdoutText().contains("Success."));
}

void TestZunV2Account::editKeepsStoredFolderAndTakesNewPrefix() {
    CliRun run;
    const QString id =
        run.addAccount("nas", 1, QJsonObject{{"Path", "/nowhere/stored"}, {"BackupPrefix", "old"}});
    run.setScript(QJsonObject());
    const CliRun::Result r = run.zunV2({"account", "edit", "-n", "nas", "-p", "new"});
    compareOutput(r, Success);
    const QJsonObject fields = lastFields(run, SaveStorage);
    QCOMPARE(QUuid(fields.value("ID").toString()), QUuid(id));
    QCOMPARE(fields.value("params").toObject(),
             QJsonObject({{"BackupPrefix", "new"}, {"Path", "/nowhere/stored"}}));
    QVERIFY(!QFileInfo::exists("/nowhere/stored"));
}

void TestZunV2Account::editLookup_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("savedName");
    QTest::newRow("by name") << "name" << QString() << "nas";
    QTest::newRow("by id in braces") << "braced" << QString() << "nas";
    QTest::newRow("by id without braces") << "plain" << QString() << "nas";
    QTest::newRow("by id with a new name") << "plain"
                                           << "archive"
                                           << "archive";
}

void TestZunV2Account::editLookup() {
    QFETCH(QString, how);
    QFETCH(QString, newName);
    QFETCH(QString, savedName);
    CliRun run;
    run.addAccount("other", 1, QJsonObject{{"Path", "/x"}});
    const QString id = run.addAccount("nas", 1, QJsonObject{{"Path", "/y"}, {"BackupPrefix", "p"}});
    run.setScript(QJsonObject());
    QStringList words{"account", "edit", "filesystem"};
    if (how == "name")
        words << "-n"
              << "nas";
    else
        words << "--id" << (how == "braced" ? id : id.mid(1, 36).toUpper());
    if (!newName.isEmpty())
        words << "--newname" << newName;
    const CliRun::Result r = run.zunV2(words);
    compareOutput(r, Success);
    const QJsonObject fields = lastFields(run, SaveStorage);
    QCOMPARE(QUuid(fields.value("ID").toString()), QUuid(id));
    QCOMPARE(fields.value("displayName").toString(), savedName);
}

void TestZunV2Account::editLookupRetriesAfterNeedRetry() {
    CliRun run;
    const QString id = run.addAccount("nas", 1, QJsonObject{{"Path", "/y"}});
    run.script(GetConnectionV2, QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"status", 5}}});
    const CliRun::Result r = run.zunV2({"account", "edit", "filesystem", "-n", "nas"});
    compareOutput(r, Success);
    QCOMPARE(logText(run).count("GetConnection command return need retry... timeout 1 min"), 2);
    QCOMPARE(QUuid(lastFields(run, SaveStorage).value("ID").toString()), QUuid(id));
}

void TestZunV2Account::listPadsTheNames() {
    CliRun run;
    const QString nas = run.addAccount("nas", 1);
    const QString offsite = run.addAccount("offsite", 2);
    const QString old = run.addAccount("old", 6);
    const CliRun::Result r = run.zunV2({"account", "list"});
    compareOutput(r, "Accounts list:\nnas     : File System\t" + nas + "\noffsite : AmazonS3\t" + offsite +
                         "\nold     : \t" + old + "\n" + Success);
    QCOMPARE(r.status, 0);
    QCOMPARE(run.zunV2({"account", "list", "extra-word"}).stdoutText(), r.stdoutText());
}

void TestZunV2Account::listEmpty() {
    CliRun run;
    const CliRun::Result r = run.zunV2({"account", "list"});
    compareOutput(r, "Account list is empty\n");
    QCOMPARE(r.status, 255);
}

// Each of these commands fails before it returns to the event loop: the reason is printed and the
// run ends with the failure status, nothing saved.
void TestZunV2Account::failuresBeforeAnythingIsWaitedFor_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QJsonObject>("script");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonArray>("steps");
    QTest::addColumn<QString>("printed");
    const QStringList editNoSuch{"account", "edit", "filesystem", "-n", "NoSuch", "-p", "x"};
    const QStringList editDisk{"account", "edit", "filesystem", "-n", "Disk", "-p", "x"};
    const QStringList info{"account", "info", "-n", "Disk"};
    const QStringList list{"account", "list"};
    const QJsonObject noManager{{"noManager", true}};
    const QJsonArray notRegistered{QJsonObject{{"notRegistered", true}}};
    QTest::newRow("edit of an account that does not exist")
        << editNoSuch << QJsonObject() << QString() << QJsonArray()
        << "Invalid account Id or account Name.\n\n";
    QTest::newRow("edit lookup refused by the service")
        << editDisk << QJsonObject() << GetConnectionV2
        << QJsonArray{QJsonObject{{"status", 3}, {"message", "Service is busy"}}} << "Service is busy\n";
    QTest::newRow("edit lookup with an unknown status")
        << editDisk << QJsonObject() << GetConnectionV2 << QJsonArray{QJsonObject{{"status", 7}}}
        << "Internal error \n\n";
    QTest::newRow("edit lookup answered with another record")
        << editDisk << QJsonObject() << GetConnectionV2 << QJsonArray{QJsonObject{{"wrongType", true}}}
        << "Internal error: invalid command response format\n";
    QTest::newRow("info without a communication manager")
        << info << noManager << QString() << QJsonArray() << "Communication manager is 0x00\n";
    QTest::newRow("info whose command is not registered")
        << info << QJsonObject() << "StorageGetConnection" << notRegistered
        << "Communication command don't registered\n";
    QTest::newRow("list without a communication manager")
        << list << noManager << QString() << QJsonArray() << "Communication manager is 0x00\n";
    QTest::newRow("list whose command is not registered")
        << list << QJsonObject() << "StorageGetConnection" << notRegistered
        << "Communication command don't registered\n";
}

void TestZunV2Account::failuresBeforeAnythingIsWaitedFor() {
    QFETCH(QStringList, words);
    QFETCH(QJsonObject, script);
    QFETCH(QString, command);
    QFETCH(QJsonArray, steps);
    QFETCH(QString, printed);
    CliRun run;
    run.addAccount("Disk", 1, QJsonObject{{"Path", "/srv/disk"}});
    run.setScript(script);
    if (!command.isEmpty())
        run.script(command, steps);
    const CliRun::Result r = run.zunV2(words);
    compareOutput(r, printed);
    QCOMPARE(r.status, 255);
    QVERIFY(lastFields(run, SaveStorage).isEmpty());
}

void TestZunV2Account::info_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");
    const QString fs =
        "Account info:\n\tDisplayName: nas\n\tID: @\n\tPrefix: \n\tType: FileSystem\n\tPath: /srv/nas\n" +
        Success;
    QTest::newRow("by name") << "-n nas" << fs << 0;
    QTest::newRow("by id without braces") << "--id plain" << fs << 0;
    QTest::newRow("by id in braces") << "--id braced" << fs << 0;
    QTest::newRow("other type")
        << "-n old"
        << "Account info:\n\tDisplayName: old\n\tID: #\n\tPrefix: \n\tType: Openstack\n" + Success << 0;
    QTest::newRow("not found") << "-n none"
                               << "Account info:\nAccount not found \n\n"
                               << 255;
    QTest::newRow("neither option") << ""
                                    << "Options [ id ] or [ n,name ] is mandatory\n"
                                    << 2;
    QTest::newRow("both options") << "-n nas --id plain"
                                  << "Parameter conflict: [ id ] and [ n,name ]\n"
                                  << 2;
    QTest::newRow("id that is no id") << "--id nonsense"
                                      << "Account info:\nAccount not found \n\n"
                                      << 255;
}

void TestZunV2Account::info() {
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QFETCH(int, status);
    CliRun run;
    const QString id = run.addAccount("nas", 1, QJsonObject{{"Path", "/srv/nas"}});
    const QString old = run.addAccount("old", 6);
    QStringList words{"account", "info"};
    for (QString word : how.split(' ', Qt::SkipEmptyParts))
        words << word.replace("plain", id.mid(1, 36)).replace("braced", id);
    if (how.isEmpty())
        words << "word";
    expected.replace("@", id).replace("#", old);
    const CliRun::Result r = run.zunV2(words);
    compareOutput(r, expected);
    QCOMPARE(r.status, status);
}

void TestZunV2Account::deleteAccount_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("gone");
    QTest::newRow("by name") << "name" << true << Success << 0 << true;
    QTest::newRow("by name with blanks") << " name " << true << Success << 0 << true;
    QTest::newRow("by id without braces") << "plain" << true << Success << 0 << true;
    QTest::newRow("by id in braces") << "braced" << true << Success << 0 << true;
    QTest::newRow("without confirmation") << "name" << false << "Please confirm remove account: use -c.\n\n"
                                          << 255 << false;
    QTest::newRow("unknown account") << "nobody" << true << "Error: specified account doesn't exist.\n\n"
                                     << 255 << false;
}

void TestZunV2Account::deleteAccount() {
    QFETCH(QString, how);
    QFETCH(bool, confirm);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(bool, gone);
    CliRun run;
    const QString id = run.addAccount("nas", 1);
    QStringList words{"account", "delete"};
    if (how.trimmed() == "name")
        words << "-n" << how.replace("name", "nas");
    else if (how == "nobody")
        words << "-n" << how;
    else
        words << "--id" << (how == "plain" ? id.mid(1, 36) : id);
    if (confirm)
        words << "-c";
    const CliRun::Result r = run.zunV2(words);
    compareOutput(r, expected);
    QCOMPARE(r.status, status);
    QCOMPARE(storedAccount(run, id).isEmpty(), gone);
}

void TestZunV2Account::failedDeletionIsNoSuccess() {
    CliRun run;
    const QString id = run.addAccount("nas", 1);
    run.script("StorageDeleteFileSystem",
               QJsonArray{QJsonObject{{"status", 3}, {"message", "Account is in use"}}});
    const CliRun::Result r = run.zunV2({"account", "delete", "-n", "nas", "-c"});
    QVERIFY(r.stdoutText().contains("Account is in use"));
    QVERIFY(!r.stdoutText().contains("Success."));
    QCOMPARE(r.status, 255);
    QVERIFY(!storedAccount(run, id).isEmpty());
}

void TestZunV2Account::sync_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sent");
    QTest::newRow("by name") << QStringList{"-n", "nas", "-c"} << Success << 0 << true;
    QTest::newRow("by id in upper case with blanks")
        << QStringList{"--id", " @ ", "-c"} << Success << 0 << true;
    QTest::newRow("without confirmation")
        << QStringList{"-n", "nobody"} << "Please confirm sync account: use -c.\n\n"
        << 255 << false;
    QTest::newRow("unknown account") << QStringList{"-n", "nobody", "-c"}
                                     << "Error: specified account doesn't exist.\n\n"
                                     << 255 << false;
    QTest::newRow("id that is no id")
        << QStringList{"--id", "nonsense", "-c"} << "Error: specified account doesn't exist.\n\n"
        << 255 << false;
    QTest::newRow("neither option") << QStringList{"-c"} << "Options [ id ] or [ n,name ] is mandatory\n"
                                    << 2 << false;
}

void TestZunV2Account::sync() {
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(bool, sent);
    CliRun run;
    const QString id = run.addAccount("nas", 1);
    run.setScript(QJsonObject());
    options.replaceInStrings("@", id.mid(1, 36).toUpper());
    const CliRun::Result r = run.zunV2(QStringList{"account", "sync"} + options);
    compareOutput(r, expected);
    QCOMPARE(r.status, status);
    QCOMPARE(run.journalNames().contains("SynchronizeRepository"), sent);
    if (!sent)
        return;
    QCOMPARE(lastFields(run, "SynchronizeRepository"), QJsonObject({{"id", QUuid(id).toString()}}));
    // The synchronisation now runs: a second one is refused before anything is sent.
    const CliRun::Result again = run.zunV2({"account", "sync", "-n", "nas", "-c"});
    compareOutput(again, "Error: sync is started.\n\n");
    QCOMPARE(again.status, 255);
    QCOMPARE(run.journalNames().count("SynchronizeRepository"), 1);
}

void TestZunV2Account::secretsStayOutOfConsoleLogAndJournal() {
    CliRun run;
    run.setScript(QJsonObject());
    // Nothing listens on port 1: the check fails, after the command line was logged.
    const CliRun::Result r = run.zunV2({"account", "add", "minio", "-n", "m", "-e", "http://127.0.0.1:1",
                                        "-a", "AKIDEXAMPLE", "-s", "TopSecretKey42", "-b", "bucket"});
    QCOMPARE(r.status, 255);
    QVERIFY(r.stdoutText().contains("Check cloud config operation finished with error:"));
    const QString log = logText(run);
    QVERIFY(log.contains("Command: "));
    QVERIFY(log.contains("-s ****"));
    QVERIFY(log.contains("-a ****"));
    for (const QString& text : {r.stdoutText(), QString::fromUtf8(r.err), log,
                                QString::fromUtf8(QJsonDocument(run.journal()).toJson())})
        QVERIFY(!text.contains("TopSecretKey42"));
}

QTEST_GUILESS_MAIN(TestZunV2Account)
#include "tst_zunv2_account.moc"
