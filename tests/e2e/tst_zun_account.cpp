/*
 * Runs the classic program's account commands against a CliRun and checks three things: the
 * printed text, the exit status, and the requests recorded in the journal. Most tests start from a
 * fresh CliRun, add accounts, scripted replies or the managed mode, and then run a single command.
 * One test instead chains add, list, edit and delete on the same CliRun, so each step there
 * depends on what the previous ones stored. Refused commands are also checked for what they must
 * not do, such as saving an account or making a folder.
 */
#include "CliRun.h"
#include "FolderTree.h"

#include "platform/crypt/CryptNS.h"

#include <QDir>
#include <QJsonArray>
#include <QtTest>

// The classic account commands run for real: addaccount, editaccount, deleteaccount and account,
// their texts, exit statuses and what the service was asked to store.
namespace {
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
// The help texts are compared in full, including tabs, padding and line ends. The adjacent
// literals form one string, so where they are split has no effect on the comparison.
const QString FileSystemAddHelp = QStringLiteral(
    "addAccount -st FileSystem -d <displayName> -c <path> [-bp <backupPrefix>]\n\t-d  displayName       : "
    "Account "
    "name to edit\n\t-c  path              : Container path\n\t-bp backupPrefix      : Backup prefix to "
    "differentiate between backups from different computers. Optional, by default is computer name.\n\t-h "
    "show "
    "help\n");
const QString TavEditHelp = QStringLiteral(
    "editAccount -d <displayName> [-bp backupPrefix] [-ssl <yes|no>]\n\t -d   displayName   : Account name "
    "to "
    "edit.\n\t -bp  backup_prefix : Backup prefix to differentiate between backups from different computers. "
    "Optional, by default is computer name.\n\t -ssl <yes | no>    : Use SSL.\n\t -h show help\n");
const QString AccountHelp = QStringLiteral(
    "account [-l] [-sync acc_name]\n\t-l              : list all accounts\n\t-sync acc_name  : synchronize "
    "account.\n\t-h show help\n");
const QString DeleteHelp = QStringLiteral(
    "deleteAccount -d display_name\n\t -d display_name : account to delete\n\t -h show help\n");

// Fields of the last SaveStorage request. The tests also use it when nothing was saved and then
// expect an empty object, whose missing values read as empty strings.
QJsonObject lastSave(const CliRun& run) {
    return lastFields(run, QStringLiteral("SaveStorage"));
}
} // namespace

class TestZunAccount : public QObject {
    Q_OBJECT
private slots:
    // Each row holds a mode, the arguments, the whole expected output and the exit status. An
    // empty mode leaves ZUN_MODE unset. Usage texts come with status 0 even when a needed option
    // is missing, whereas the rows that print an error expect 1.
    void texts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::newRow("type help") << "" << QStringList{"addaccount", "-st", "FileSystem", "-h"}
                                   << Welcome + FileSystemAddHelp + "\n"
                                   << 0;
        // Also shows that letter case does not matter for the option name or the storage type:
        // "-ST filesystem" leads to the same help as "-st FileSystem".
        QTest::newRow("add without -d") << "" << QStringList{"addaccount", "-ST", "filesystem", "-c", "/x"}
                                        << Welcome + FileSystemAddHelp + "\n"
                                        << 0;
        QTest::newRow("no storage type") << "" << QStringList{"addaccount", "-d", "x"}
                                         << Welcome + "User name or storage type must be specified!\n\n"
                                         << 1;
        QTest::newRow("unknown storage type") << "" << QStringList{"addaccount", "-st", "DropBox", "-d", "x"}
                                              << Welcome + "Unknown storage type: DropBox\nFail\n"
                                              << 1;
        // The same -n is accepted by editaccount, where it renames an account; here it must be
        // rejected as unexpected.
        QTest::newRow("-n is edit only") << "" << QStringList{"addaccount", "-st", "filesystem", "-n", "x"}
                                         << Welcome + "Unexpected node : -n\n\n"
                                         << 1;
        // The storage type is a known one, so it is the managed mode that causes this refusal and
        // not the name.
        QTest::newRow("managed: only file system")
            << "managed" << QStringList{"addaccount", "-st", "amazons3", "-d", "x"}
            << Welcome + "Only FileSystem storage type available\n\n"
            << 1;
        QTest::newRow("account help")
            << "" << QStringList{"account", "-l", "--help"} << Welcome + AccountHelp + "\n"
            << 0;
        QTest::newRow("account -l without accounts") << "" << QStringList{"account", "-l"} << Welcome + "\n"
                                                     << 0;
        // The JSON form prints a content type header in place of the welcome line, which is why
        // Welcome is left out of the expected text.
        QTest::newRow("account -l -json without accounts")
            << "" << QStringList{"account", "-l", "-json"}
            << "Content-Type: application/json; charset=UTF-8\n\n{\"Accounts\":[]}" << 0;
        // A missing account name is not treated as an error: the output is just an empty line and
        // the status is 0.
        QTest::newRow("account -sync without value")
            << "" << QStringList{"account", "-sync"} << Welcome + "\n"
            << 0;
        QTest::newRow("delete help") << "" << QStringList{"deleteaccount", "-h"}
                                     << Welcome + DeleteHelp + "\n"
                                     << 0;
        QTest::newRow("delete unknown") << "" << QStringList{"deleteaccount", "-d", "nobody"}
                                        << Welcome + "Error: specified account doesn't exist\n\n"
                                        << 1;
        QTest::newRow("edit unknown") << "" << QStringList{"editaccount", "-d", "nobody"}
                                      << Welcome + "Wrong account name specified: nobody\n\n"
                                      << 1;
        QTest::newRow("edit without -d")
            << "" << QStringList{"editaccount", "-c", "x"}
            << Welcome + "editAccount -d accountName \n\t provide valid account name for more info\n"
            << 0;
    }
    // Runs one row of the table and checks that no account was saved, which holds for all the
    // rows, including those that end with status 0.
    void texts() {
        QFETCH(QString, mode);
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        CliRun run;
        if (!mode.isEmpty())
            run.setEnv("ZUN_MODE", mode);
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        // Splitting both sides into lines makes a failure point at the first line that differs,
        // instead of showing two long strings. No text is lost by it, since a missing or extra
        // newline changes the number of parts.
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        QVERIFY(!run.journalNames().contains("SaveStorage"));
    }

    // The backup folder is made below the account's folder: a prefix that would lead elsewhere is
    // refused before any folder is made or the account is saved.
    void fileSystemPrefixStaysInTheFolder_data() {
        // "folders" is the complete list expected below the test area afterwards. The refused rows
        // expect only "nas", the folder the test made itself, so a leftover folder would fail
        // them.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("folders");
        const QString refused =
            Welcome +
            "Wrong backup prefix specified! A prefix may not start with \"/\" or have a \"..\" part.\nFail\n";
        QTest::newRow("parent") << ".." << refused << 1 << QStringList{"nas"};
        // Going up twice would leave the account's folder: nas/ZUN_a/../../b resolves to a "b"
        // beside "nas". A check of only the first part of the prefix would not catch this.
        QTest::newRow("out through a folder") << "a/../../b" << refused << 1 << QStringList{"nas"};
        QTest::newRow("absolute") << "/abs" << refused << 1 << QStringList{"nas"};
        QTest::newRow("plain name") << "host1" << Welcome + "Success\n"
                                    << 0 << QStringList{"nas", "nas/ZUN_host1"};
        // ZUN_ is put in front of the whole prefix, so only the first folder carries it: "a/b"
        // becomes ZUN_a with a plain "b" inside.
        QTest::newRow("nested") << "a/b" << Welcome + "Success\n"
                                << 0 << QStringList{"nas", "nas/ZUN_a", "nas/ZUN_a/b"};
    }
    void fileSystemPrefixStaysInTheFolder() {
        QFETCH(QString, prefix);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QStringList, folders);
        CliRun run;
        // The account's folder is placed one level down, in area/nas, and the listing starts at
        // area. A folder made beside "nas" therefore shows up in the result.
        const QString area = run.tmp() + "/area";
        QVERIFY(QDir().mkpath(area + "/nas"));
        const CliRun::Result result =
            run.zun({"addaccount", "-st", "FileSystem", "-d", "local", "-c", area + "/nas", "-bp", prefix});
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        QCOMPARE(foldersBelow(area), folders);
        // On success the prefix is saved exactly as typed, without ZUN_. On a refusal there must
        // be no save, and the lookup then gives an empty string, which equals QString().
        QCOMPARE(lastSave(run).value("prefix").toString(), status == 0 ? prefix : QString());
    }

    // Follows one account through its life. The order matters: the listing needs the added
    // account, the delete uses the name set by the edit, and the final listing shows what is left.
    void addListEditDeleteFileSystemAccount() {
        CliRun run;
        const QString folder = run.tmp() + "/backups";
        CliRun::Result result =
            run.zun({"addaccount", "-st", "FILESYSTEM", "-d", "local", "-c", folder, "-bp", "host1"});
        QCOMPARE(result.stdoutText(), Welcome + "Success\n");
        QCOMPARE(result.status, 0);
        // The container folder did not exist before the command, so adding the account has to
        // create it together with the prefix folder below it.
        QVERIFY(QFileInfo(folder + "/ZUN_host1").isDir());
        QJsonObject save = lastSave(run);
        QCOMPARE(save.value("type").toInt(), 1);
        // The path was given without a slash at its end, and the saved value must have one.
        QCOMPARE(save.value("params")["Path"].toString(), folder + "/");

        // A second account with a longer name makes the column layout visible: "local" is padded
        // to the 18 characters of the longer name. It was added later but is listed first, so the
        // expected order is not the order of creation.
        run.addAccount("a-much-longer-name", 2);
        result = run.zun({"account", "-l"});
        QCOMPARE(result.stdoutText(),
                 Welcome + "a-much-longer-name : AmazonS3\nlocal              : FileSystem\n\n");
        result = run.zun({"account", "-l", "-json"});
        // The text is compared as it stands and not parsed, so the order of the keys and the lack
        // of spaces count too. SpaceUsed is a string, "0", and not a number.
        QCOMPARE(result.stdoutText(),
                 QString("Content-Type: application/json; charset=UTF-8\n\n{\"Accounts\":[{\"Name\":"
                         "\"a-much-longer-name\",\"SpaceUsed\":\"0\"},{\"Name\":\"local\","
                         "\"SpaceUsed\":\"0\"}]}"));

        result = run.zun({"editaccount", "-d", "local", "-n", "renamed", "-bp", "host2"});
        QCOMPARE(result.stdoutText(), Welcome + "Success\n");
        save = lastSave(run);
        QCOMPARE(save.value("displayName").toString(), QString("renamed"));
        QCOMPARE(save.value("prefix").toString(), QString("host2"));
        // An edit only stores the new prefix. Unlike adding an account, it must not create the
        // matching folder.
        QVERIFY(!QFileInfo(folder + "/ZUN_host2").exists());

        // Deleting by the new name also proves that the edit took effect, since an unknown name
        // would give an error.
        result = run.zun({"deleteaccount", "-d", "renamed"});
        QCOMPARE(result.stdoutText(), Welcome + "Success\n");
        QCOMPARE(result.status, 0);
        result = run.zun({"account", "-l"});
        QCOMPARE(result.stdoutText(), Welcome + "a-much-longer-name : AmazonS3\n\n");
    }

    // The scripted reply carries the error inside its data, under the name of the request. The
    // program must recognise that, print both of its own messages and end with status 1.
    void addFailsWhenTheServiceSaysError() {
        CliRun run;
        run.script("SaveStorage", QJsonArray{QJsonObject{{"data", QJsonObject{{"SaveStorage", "error"}}}}});
        const CliRun::Result result =
            run.zun({"addaccount", "-st", "filesystem", "-d", "x", "-c", run.tmp() + "/f", "-bp", "p"});
        QCOMPARE(result.stdoutText(), Welcome + "Error on exec command\nFailed to create an account\nFail\n");
        QCOMPARE(result.status, 1);
    }

    // Here the failure is reported by a non-zero status and a message. The message is passed on to
    // the user, but the service's status 3 is not: the program still exits with 1.
    void deleteThatFailsIsReported() {
        CliRun run;
        run.addAccount("gone");
        run.script("StorageDeleteFileSystem", QJsonArray{QJsonObject{{"status", 3}, {"message", "busy"}}});
        const CliRun::Result result = run.zun({"deleteaccount", "-d", "gone"});
        QCOMPARE(result.stdoutText(), Welcome + "busy\nFail\n");
        QCOMPARE(result.status, 1);
    }

    void managedDeleteRefusesServiceStorages() {
        CliRun run;
        run.setEnv("ZUN_MODE", "managed");
        // Type 38 is the one the managed edit test uses as well. The account is really present, so
        // the refusal cannot come from a name that was not found.
        run.addAccount("remote", 38);
        const CliRun::Result result = run.zun({"deleteaccount", "-d", "remote"});
        QCOMPARE(result.stdoutText(), Welcome +
                                          "This storage destination cannot be deleted from the agent, please "
                                          "contact your service provider\n");
        QCOMPARE(result.status, 1);
        // The delete must be turned down before the request is made, so it may not appear in the
        // journal at all.
        QVERIFY(!run.journalNames().contains("StorageDeleteFileSystem"));
    }

    // "prefix" has a second role: when it is empty, the row expects that nothing is saved. An
    // undefined "useSsl" means that the saved parameters must not contain UseSsl, which is
    // different from containing false.
    void managedStorageEdit_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("useSsl");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("usage") << QStringList{} << TavEditHelp + "\n"
                               << 0 << QJsonValue(QJsonValue::Undefined) << QString();
        // The name and path options are accepted but have no effect on this storage; the test
        // checks that the saved display name is still "managed".
        QTest::newRow("new prefix") << QStringList{"-bp", "office", "-n", "ignored", "-c", "ignored"}
                                    << "Success\n\n"
                                    << 0 << QJsonValue(QJsonValue::Undefined) << "office";
        // The word must be saved as a JSON boolean and not as text. With no -bp on the command
        // line, the prefix stays at the "stored" value set up by the test.
        QTest::newRow("ssl yes is a boolean") << QStringList{"-ssl", "YES"} << "Success\n\n"
                                              << 0 << QJsonValue(true) << "stored";
        QTest::newRow("ssl refused") << QStringList{"-ssl", "maybe"}
                                     << "Wrong yes/no value specified: maybe\n\n"
                                     << 1 << QJsonValue(QJsonValue::Undefined) << QString();
    }
    // Edits a managed account found by its id instead of its display name. Rows with an empty
    // prefix end once it is clear that nothing was saved; the others go on to check the saved
    // fields.
    void managedStorageEdit() {
        QFETCH(QStringList, options);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QJsonValue, useSsl);
        QFETCH(QString, prefix);
        CliRun run;
        run.setEnv("ZUN_MODE", "managed");
        const QString id = run.addAccount("managed", 38, QJsonObject{{"BackupPrefix", "stored"}});
        QByteArray file = run.readFile("accounts/" + id.toLower() + ".json");
        // Gives the account file the same prefix as its BackupPrefix parameter, so that an edit
        // without -bp has a value to keep. The search text must match the file exactly, including
        // the space after the colon; without a match, replace() leaves the content unchanged and
        // gives no error. The BackupPrefix entry is not touched, because the pattern has a quote
        // directly before "Prefix".
        file.replace("\"Prefix\": \"\"", "\"Prefix\": \"stored\"");
        run.writeFile("accounts/" + id.toLower() + ".json", file);
        const CliRun::Result result = run.zun(QStringList{"editaccount", "-d", id} + options);
        QCOMPARE(result.stdoutText().split('\n'), (Welcome + output).split('\n'));
        QCOMPARE(result.status, status);
        const QJsonObject save = lastSave(run);
        if (prefix.isEmpty()) {
            QVERIFY(save.isEmpty());
            return;
        }
        QCOMPARE(save.value("type").toInt(), 38);
        QCOMPARE(save.value("displayName").toString(), QString("managed"));
        // The prefix is stored in two places, as a field of its own and inside the parameters, and
        // an edit has to keep both equal.
        QCOMPARE(save.value("prefix").toString(), prefix);
        QCOMPARE(save.value("params")["BackupPrefix"].toString(), prefix);
        QCOMPARE(save.value("params")["UseSsl"], useSsl);
    }
};

QTEST_GUILESS_MAIN(TestZunAccount)
#include "tst_zun_account.moc"
