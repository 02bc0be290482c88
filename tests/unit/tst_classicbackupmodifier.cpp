/*
 * Runs the single steps of BackupPlanModifier against command lines and compares the resulting
 * backup plan and the console text with expected values. A data function lists rows naming a step,
 * a starting plan, the options, the expected outcome, the message and some "name=value" texts.
 * checkRow() hands the shared row checker four functions: one registers the options, one fills a
 * stored plan, one calls the step and one turns the plan into texts. Enum values are compared as
 * plain numbers, so renumbering an enum in the plan classes breaks rows here. The console capture
 * is shared between rows and is emptied before each of them.
 */
#include "ConsoleCapture.h"
#include "ModifierStepRows.h"
#include "TestHome.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/plan/BackupPlanModifier.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"

#include <QtTest>

using ZUN::Info::Plan::BackupFile;
using RetentionPolicy = ZUN::Info::Plan::Backup::RetentionPolicy;
using Encyption = ZUN::Info::Plan::Backup::Encyption;

namespace {
// The backup plan's settings that these steps change, as "name=value" texts.
QMap<QString, QString> describe(const BackupFile& plan) {
    // Flags are written as the words the rows use, so "sse=yes" in a row is matched as text.
    const auto yes = [](bool on) { return QString(on ? "yes" : "no"); };
    // A reference is enough because the policy is read while the plan is still alive.
    const RetentionPolicy& policy = plan.retentionPolicy();
    // Each key is the left half of an expected text, so renaming one here means renaming it in the
    // rows. Lists are joined with '|' so that order and empty entries stay visible: the masks
    // "*.a", "" and "*.b" read "*.a||*.b". An age of 30 days reads "30/0", the count and then the
    // unit's number. For an action the three words are the program, whether it is enabled, and its
    // failure flag. With no program the text begins with a space, as in "pre= no yes".
    return {{"sse", yes(plan.storageInfo().useSSE())},
            {"accelerate", yes(plan.storageInfo().useS3Accelerated())},
            {"class", QString::number(plan.storageInfo().storageClassAmazonS3())},
            {"tier", QString::number(plan.storageInfo().storageClassAzureBlob())},
            {"emptyFolders", yes(plan.backupEmptyFolders())},
            {"system", yes(plan.excludeSystemAndHidden())},
            {"savePlan", yes(plan.savePlanInCloud())},
            {"blockLevel", yes(plan.useDifferentialUpload())},
            {"compression", yes(plan.useCompression())},
            {"encryption", yes(plan.encryption().isEnabled())},
            {"algorithm", QString::number(plan.encryption().encryptionType())},
            {"password", plan.encryption().password()},
            {"filterType", QString::number(plan.filterType())},
            {"filter", plan.filter().join('|')},
            {"skip", plan.excludeFolderList().join('|')},
            {"items", plan.items().join('|')},
            {"excluded", plan.excludeItems().join('|')},
            {"policy", QString::number(policy.type())},
            {"purge", yes(policy.useDeleteOlder())},
            {"age", QString("%1/%2").arg(policy.deleteFileAge().count).arg(policy.deleteFileAge().unit)},
            {"backupDate", yes(policy.useBackupDate())},
            {"keepLast", yes(policy.useKeepLastVersion())},
            {"limit", yes(policy.useKeepVersion())},
            {"versions", QString::number(policy.keepVersion())},
            {"deleteLocally", yes(policy.useDeleteLocaly())},
            {"delay", QString::number(policy.deleteLocalyAfter())},
            {"pre", QString("%1 %2 %3")
                        .arg(plan.actions().pre().program(), yes(plan.actions().pre().isEnabled()),
                             yes(plan.actions().pre().terminateOnFailure()))},
            {"post", QString("%1 %2 %3")
                         .arg(plan.actions().post().program(), yes(plan.actions().post().isEnabled()),
                              yes(plan.actions().post().runOnBackupFailure()))}};
}

// A plan as a stored one may be: items, an encrypted backup, masks and actions already set.
void storedSettings(BackupFile& plan) {
    // The "edit keeps items" row gives no options and expects these two paths back unchanged, so
    // they must match the texts in that row.
    plan.setItems({"/stored"});
    plan.setExcludeItems({"/stored/tmp"});
    // Encryption starts switched on so that rows can turn it off with "-ea No" or change the
    // password alone. Aes192 shows up as algorithm=1, which "new password keeps the algorithm"
    // expects to survive.
    plan.encryption().setEnabled(true);
    plan.encryption().setEncryptionType(Encyption::Aes192);
    plan.encryption().setPassword("old secret");
    // The exclude mask type appears as filterType=2 in "edit keeps masks".
    plan.setFilterType(BackupFile::UseExcludeMask);
    plan.setFilter({"*.tmp"});
    // A program is set here with no call to enable it. The row "stored program switched on" relies
    // on this: "-preAction true" needs no path because the plan already has one.
    plan.actions().pre().setProgram("/bin/true");
}
} // namespace

// The backup plan's own steps: storage settings with the provider's locks, items, transfer and
// encryption settings, masks, retention and the programs around a backup.
class ClassicBackupModifierTest : public QObject {
    Q_OBJECT
private:
    // One capture serves the whole run, so text left by one row would reach the next without the
    // take() in init().
    ConsoleCapture m_console;

    // These values exist just for the rows' first column and the switch below. Adding a step needs
    // a new name here and a case in runStep().
    enum Step { Storage, Items, Common, Retention, Actions };

    // Static, so that it can be passed as a plain function. The step arrives as int because the
    // data column holds an int, and the cast brings back the enum.
    static void runStep(BackupPlanModifier& modifier, int step) {
        // There is no default branch, which lets the compiler warn about a Step without a case. A
        // number outside the enum would run nothing.
        switch (Step(step)) {
        case Storage:
            modifier.initStorageSpecific();
            break;
        case Items:
            modifier.initIncludeExcludeItems();
            break;
        case Common:
            modifier.initCommonBackup();
            break;
        case Retention:
            modifier.initRetentionPolicy();
            break;
        case Actions:
            modifier.initActions();
            break;
        }
    }

    // Kept out of the slots section because Qt Test would otherwise run it as a test of its own.
    // Both test functions share it, since their rows have the same columns.
    void checkRow() {
        // The four functions are matched by position: option registration, stored settings, the
        // step to run, and the description of the plan.
        ModifierStepRows::check(
            ModifierStepRows::Steps<BackupFile, BackupPlanModifier>{Options::registerBackupPlanOptions,
                                                                    storedSettings, runStep, describe},
            m_console);
    }

private slots:
    // Qt Test calls this once, before the first row, so the temporary home is in place before a
    // step runs.
    void initTestCase() { useTemporaryHome(); }
    // Qt Test calls this before every data row. The returned text is dropped on purpose, so that a
    // row is compared with its own messages.
    void init() { m_console.take(); }

    // Qt Test pairs this with settings() by name. The values in a row are the step, whether the
    // plan starts from storedSettings(), the options, whether the step fails, the console text and
    // the expected settings. Their types must match the columns exactly, hence int(Storage) and
    // not the bare enum.
    void settings_data() {
        ModifierStepRows::addColumns();
        QTest::newRow("GLACIER") << int(Storage) << false << QStringList{"-amazonStorageClass", "GLACIER"}
                                 << false << "" << QStringList{"class=3"};
        // A refused name leaves the class as it was: 1 is also what "standardia changes nothing"
        // expects of a new plan.
        QTest::newRow("standard-ia is no class")
            << int(Storage) << false << QStringList{"-amazonStorageClass", "standard-ia"} << true
            << "Wrong Amazon S3 Storage Class specified\n"
            << QStringList{"class=1"};
        // -onezoneia overrides the named class: glacier alone gives 3, but together they give 5.
        QTest::newRow("one zone decides")
            << int(Storage) << false << QStringList{"-amazonStorageClass", "glacier", "-onezoneia", "yes"}
            << false << "" << QStringList{"class=5"};
        // A "no" overrides as well: deeparchive is dropped and the class ends at 1.
        QTest::newRow("one zone no is standard")
            << int(Storage) << false << QStringList{"-amazonStorageClass", "deeparchive", "-onezoneia", "no"}
            << false << "" << QStringList{"class=1"};
        QTest::newRow("one zone maybe") << int(Storage) << false << QStringList{"-onezoneia", "maybe"} << true
                                        << "Wrong yes/no value specified: maybe\n"
                                        << QStringList{};
        // A bad word makes the step fail but does not end it at once. The tier after it is still
        // stored as 1, while SSE stays off.
        QTest::newRow("bad SSE word goes on to the tier")
            << int(Storage) << false << QStringList{"-sse", "maybe", "-azureBlobTier", "Cool"} << true
            << "Wrong yes/no value specified: maybe\n"
            << QStringList{"tier=1", "sse=no"};
        // "TRUE" counts as yes, so the yes/no words include true and ignore case.
        QTest::newRow("SSE and acceleration")
            << int(Storage) << false << QStringList{"-sse", "yes", "-sta", "TRUE"} << false << ""
            << QStringList{"sse=yes", "accelerate=yes"};
        QTest::newRow("premium tier") << int(Storage) << false << QStringList{"-azureBlobTier", "premium"}
                                      << true << "Wrong Microsoft Azure Blob Storage tier specified\n"
                                      << QStringList{};
        // The option is accepted without an error, yet the class stays at 1.
        QTest::newRow("standardia changes nothing")
            << int(Storage) << false << QStringList{"-standardia", "yes"} << false << ""
            << QStringList{"class=1"};

        // A new plan has nothing to back up until an item is named. The next row gives the same
        // empty command line to a stored plan, where it is fine.
        QTest::newRow("add without items")
            << int(Items) << false << QStringList{} << true
            << "At least one file or directory for backup should be specified.\n"
            << QStringList{};
        QTest::newRow("edit keeps items") << int(Items) << true << QStringList{} << false << ""
                                          << QStringList{"items=/stored", "excluded=/stored/tmp"};
        // Given folders replace the stored ones instead of joining them. The expected order is
        // reversed, with the last -f first: /a then /b gives "/b|/a".
        QTest::newRow("every folder")
            << int(Items) << true << QStringList{"-f", "/a", "-f", "/b", "-ef", "/b/c"} << false << ""
            << QStringList{"items=/b|/a", "excluded=/b/c"};

        QTest::newRow("yes/no settings")
            << int(Common) << false
            << QStringList{"-bef", "yes", "-es", "YES", "-sp", "true", "-useBlockLevelBackup",
                           "yes",  "-c",  "no"}
            << false << ""
            << QStringList{"emptyFolders=yes", "system=yes", "savePlan=yes", "blockLevel=yes",
                           "compression=no"};
        // This pins where the step gives up after a bad word: compression is still applied, but
        // the valid algorithm and password that follow are not, so encryption stays off.
        QTest::newRow("bad word fails after compression")
            << int(Common) << false << QStringList{"-bef", "maybe", "-c", "yes", "-ea", "aes_128", "-ep", "x"}
            << true << "Wrong yes/no value specified: maybe\n"
            << QStringList{"compression=yes", "encryption=no"};
        QTest::newRow("compression empty takes the default")
            << int(Common) << false << QStringList{"-c", ""} << false << "" << QStringList{"compression=yes"};
        // The algorithm's name ignores case, while the password keeps its capitals and its inner
        // space.
        QTest::newRow("AES_256") << int(Common) << false << QStringList{"-ea", "AES_256", "-ep", "Se cret"}
                                 << false << ""
                                 << QStringList{"encryption=yes", "algorithm=2", "password=Se cret"};
        // The underscore is part of the name: aes256 is refused where AES_256 is accepted, and
        // encryption stays off.
        QTest::newRow("aes256") << int(Common) << false << QStringList{"-ea", "aes256", "-ep", "x"} << true
                                << "Wrong encryption specified.\n"
                                << QStringList{"encryption=no"};
        QTest::newRow("3des_128") << int(Common) << false << QStringList{"-ea", "3des_128", "-ep", "x"}
                                  << false << "" << QStringList{"algorithm=4"};
        QTest::newRow("3des_168") << int(Common) << false << QStringList{"-ea", "3des_168", "-ep", "x"}
                                  << false << "" << QStringList{"algorithm=5"};
        QTest::newRow("des_56") << int(Common) << false << QStringList{"-ea", "des_56", "-ep", "x"} << false
                                << "" << QStringList{"algorithm=3"};
        // The key size is required, because 3des_128 and 3des_168 are different algorithms,
        // numbered 4 and 5.
        QTest::newRow("3des alone") << int(Common) << false << QStringList{"-ea", "3des", "-ep", "x"} << true
                                    << "Wrong encryption specified.\n"
                                    << QStringList{};
        // An algorithm alone must not switch encryption on for a plan that has no password.
        QTest::newRow("algorithm without password") << int(Common) << false << QStringList{"-ea", "aes_256"}
                                                    << true << "Encryption password need to be specified\n"
                                                    << QStringList{"encryption=no"};
        // Switching encryption off on an encrypted plan needs no password, and the word ignores
        // case.
        QTest::newRow("encryption no")
            << int(Common) << true << QStringList{"-ea", "No"} << false << "" << QStringList{"encryption=no"};
        // The stored plan already has an algorithm, so a password alone is enough and algorithm=1
        // is kept. The next row gives the same option to a plan without encryption and expects an
        // error.
        QTest::newRow("new password keeps the algorithm")
            << int(Common) << true << QStringList{"-ep", "new secret"} << false << ""
            << QStringList{"encryption=yes", "algorithm=1", "password=new secret"};
        QTest::newRow("password alone on a plan without encryption")
            << int(Common) << false << QStringList{"-ep", "new secret"} << true
            << "Encryption algorithm need to be specified\n"
            << QStringList{"encryption=no", "password="};
        // Masks are split at commas and the space after a comma is removed: "*.doc, *.xls" becomes
        // "*.doc|*.xls".
        QTest::newRow("include masks") << int(Common) << false << QStringList{"-ifm", "*.doc, *.xls"} << false
                                       << "" << QStringList{"filterType=1", "filter=*.doc|*.xls"};
        // The gap between two commas is kept as an empty mask, so three entries come out, not two.
        QTest::newRow("empty mask between commas")
            << int(Common) << false << QStringList{"-efm", "*.a,,*.b"} << false << ""
            << QStringList{"filterType=2", "filter=*.a||*.b"};
        QTest::newRow("both masks") << int(Common) << false << QStringList{"-ifm", "*.a", "-efm", "*.b"}
                                    << true << "You can't use -ifm and -efm simultaneously\n"
                                    << QStringList{};
        QTest::newRow("edit keeps masks") << int(Common) << true << QStringList{} << false << ""
                                          << QStringList{"filterType=2", "filter=*.tmp"};
        // Unlike masks, folders are split at semicolons and not trimmed: the second entry is "
        // xyz*" with its leading space.
        QTest::newRow("skipped folders keep spaces")
            << int(Common) << false << QStringList{"-skipFolders", "abc*; xyz*"} << false << ""
            << QStringList{"skip=abc*| xyz*"};

        // The action stays off when there is no program to run. The last "yes" is there without an
        // option asking for it, so the pre action stops on failure by default.
        QTest::newRow("pre action without program")
            << int(Actions) << false << QStringList{"-preAction", "yes"} << true
            << "Pre action value can not be empty\n"
            << QStringList{"pre= no yes"};
        QTest::newRow("pre action YES is yes") << int(Actions) << false << QStringList{"-preAction", "YES"}
                                               << true << "Pre action value can not be empty\n"
                                               << QStringList{"pre= no yes"};
        // Giving a path enables the action without -preAction. The text after the space stays part
        // of the program value.
        QTest::newRow("pre action path switches it on")
            << int(Actions) << false
            << QStringList{"-preActionPath", "/bin/run x", "-preActionExitOnFail", "true"} << false << ""
            << QStringList{"pre=/bin/run x yes yes"};
        QTest::newRow("empty pre action path") << int(Actions) << true << QStringList{"-preActionPath", ""}
                                               << true << "Pre action value can not be empty\n"
                                               << QStringList{};
        QTest::newRow("stored program switched on")
            << int(Actions) << true << QStringList{"-preAction", "true"} << false << ""
            << QStringList{"pre=/bin/true yes yes"};
        // The path has already enabled the action when "off" is refused, hence the first "yes".
        // The failure flag is read later and is not reached, so it stays "no" although the option
        // says yes.
        QTest::newRow("post action other word")
            << int(Actions) << false
            << QStringList{"-postActionPath", "/bin/p", "-postAction", "off", "-postActionRunOnFail", "yes"}
            << true << "Wrong yes/no value specified: off\n"
            << QStringList{"post=/bin/p yes no"};
        // An explicit "no" wins over the enabling done by the path, and the program is still
        // stored.
        QTest::newRow("post action off")
            << int(Actions) << false << QStringList{"-postActionPath", "/bin/p", "-postAction", "no"} << false
            << "" << QStringList{"post=/bin/p no no"};
        // The pre action is handled first and its failure ends the step, so the post action's path
        // is not stored.
        QTest::newRow("post action not reached after pre failed")
            << int(Actions) << false << QStringList{"-preAction", "yes", "-postActionPath", "/bin/p"} << true
            << "Pre action value can not be empty\n"
            << QStringList{"post= no no"};
        QTest::newRow("post action without program")
            << int(Actions) << false << QStringList{"-postAction", "true"} << true
            << "Post action value can not be empty\n"
            << QStringList{};
    }
    // Called once for each row of settings_data().
    void settings() { checkRow(); }

    // The columns are the same as in settings_data(). Here policy=0 stands for the default policy
    // and policy=1 for the plan's own.
    void retention_data() {
        ModifierStepRows::addColumns();
        QTest::newRow("default policy")
            << int(Retention) << false << QStringList{"-rd", "Yes"} << false << "" << QStringList{"policy=0"};
        // A purge option overrides "-rd yes", so the policy becomes 1. The age splits into count
        // and unit: "30d" gives 30/0, and the rows below show 1 for weeks and 2 for months.
        QTest::newRow("purge makes it the plan's own")
            << int(Retention) << false << QStringList{"-rd", "yes", "-purge", "30d"} << false << ""
            << QStringList{"policy=1", "purge=yes", "age=30/0"};
        QTest::newRow("2W") << int(Retention) << false << QStringList{"-purge", "2W"} << false << ""
                            << QStringList{"age=2/1"};
        QTest::newRow("3month") << int(Retention) << false << QStringList{"-purge", "3month"} << false << ""
                                << QStringList{"age=3/2"};
        // A lone "m" means months, so "10m" gives 10/2.
        QTest::newRow("10m is months") << int(Retention) << false << QStringList{"-purge", "10m"} << false
                                       << "" << QStringList{"age=10/2"};
        QTest::newRow("5day") << int(Retention) << false << QStringList{"-purge", "5day"} << false << ""
                              << QStringList{"age=5/0"};
        // Even turning purge off counts as a setting of the plan's own, so the policy still
        // becomes 1.
        QTest::newRow("purge no") << int(Retention) << false << QStringList{"-purge", "no"} << false << ""
                                  << QStringList{"purge=no", "policy=1"};
        // These cover a missing unit, a missing count, a count that is no number, an unknown unit
        // and negative counts in both the short and the long form. After each of them purge must
        // stay off.
        const QStringList badPurges{"10", "d", "xd", "1y", "-5d", "-1week"};
        // The value is part of the row's name, so a failing one can be told from the others.
        for (const QString& bad : badPurges)
            QTest::newRow(qPrintable("purge " + bad)) << int(Retention) << false << QStringList{"-purge", bad}
                                                      << true << "Wrong purge period specified\n"
                                                      << QStringList{"purge=no"};
        QTest::newRow("default policy word") << int(Retention) << false << QStringList{"-rd", "maybe"} << true
                                             << "Wrong yes/no value specified: maybe\n"
                                             << QStringList{};
        QTest::newRow("default policy true is yes") << int(Retention) << false << QStringList{"-rd", "true"}
                                                    << false << "" << QStringList{"policy=0"};
        QTest::newRow("purge by backup date")
            << int(Retention) << false << QStringList{"-purgeBy", "BackupDate"} << false << ""
            << QStringList{"backupDate=yes", "keepLast=yes"};
        QTest::newRow("purge by created") << int(Retention) << false << QStringList{"-purgeBy", "created"}
                                          << true << "Wrong purge by date type specified\n"
                                          << QStringList{};
        // -dlv has the opposite sense of keepLast: "no" keeps the last version and "yes" gives it
        // up.
        QTest::newRow("dlv no keeps the last") << int(Retention) << false << QStringList{"-dlv", "no"}
                                               << false << "" << QStringList{"keepLast=yes"};
        QTest::newRow("dlv yes by backup date")
            << int(Retention) << false << QStringList{"-purgeBy", "backupdate", "-dlv", "yes"} << false << ""
            << QStringList{"keepLast=no"};
        // Giving up the last version is allowed with the backup date, as in the row above, but
        // refused with the modified date, and keepLast stays on.
        QTest::newRow("dlv yes by modified date")
            << int(Retention) << false << QStringList{"-purgeBy", "modifieddate", "-dlv", "yes"} << true
            << "You can not turn off the -keepLastVersion option if the -purgeBy option is modifiedDate\n"
            << QStringList{"keepLast=yes"};
        // No -purgeBy is given, so this also shows that a new plan goes by the modified date. The
        // message differs from the one for -dlv.
        QTest::newRow("keeplastversion no by modified date")
            << int(Retention) << false << QStringList{"-keeplastversion", "no"} << true
            << "You can not turn off the keepLastVersion if the purgeBy is modifiedDate\n"
            << QStringList{};
        // When both options are given, -keeplastversion has the last word: "-dlv no" alone would
        // leave keepLast=yes, but the result is no.
        QTest::newRow("keeplastversion decides")
            << int(Retention) << false
            << QStringList{"-purgeBy", "backupdate", "-dlv", "no", "-keeplastversion", "no"} << false << ""
            << QStringList{"keepLast=no"};
        QTest::newRow("dlv maybe") << int(Retention) << false << QStringList{"-dlv", "maybe"} << true
                                   << "Wrong yes/no value specified: maybe\n"
                                   << QStringList{};
        QTest::newRow("keeplastversion maybe")
            << int(Retention) << false << QStringList{"-keeplastversion", "maybe"} << true
            << "Wrong yes/no value specified: maybe\n"
            << QStringList{};
        // "ALL" and, in the next row, 0 both mean no limit on versions. The policy still becomes
        // the plan's own.
        QTest::newRow("keep all") << int(Retention) << false << QStringList{"-keep", "ALL"} << false << ""
                                  << QStringList{"limit=no", "policy=1"};
        QTest::newRow("keep 0") << int(Retention) << false << QStringList{"-keep", "0"} << false << ""
                                << QStringList{"limit=no"};
        QTest::newRow("keep 5") << int(Retention) << false << QStringList{"-keep", "5"} << false << ""
                                << QStringList{"limit=yes", "versions=5"};
        QTest::newRow("keep five") << int(Retention) << false << QStringList{"-keep", "five"} << true
                                   << "Wrong keep number of version specified\n"
                                   << QStringList{"limit=no"};
        QTest::newRow("keep -3") << int(Retention) << false << QStringList{"-keep", "-3"} << true
                                 << "Wrong keep number of version specified\n"
                                 << QStringList{"limit=no", "versions=3"};
        // Purge settings are stored before -keep is read, and a later failure does not undo them:
        // "4w" remains as 4/1.
        QTest::newRow("keep fails after purge is stored")
            << int(Retention) << false << QStringList{"-purge", "4w", "-purgeBy", "backupdate", "-keep", "x"}
            << true << "Wrong keep number of version specified\n"
            << QStringList{"age=4/1", "backupDate=yes"};
        QTest::newRow("dl maybe") << int(Retention) << false << QStringList{"-dl", "maybe"} << true
                                  << "Wrong yes/no value specified: maybe\n"
                                  << QStringList{};
        // The delay of 30 is what a new plan starts with. The two refused -dld values below expect
        // it unchanged.
        QTest::newRow("dl yes keeps the delay")
            << int(Retention) << false << QStringList{"-dl", "YES"} << false << ""
            << QStringList{"deleteLocally=yes", "delay=30"};
        QTest::newRow("dld 7") << int(Retention) << false << QStringList{"-dl", "yes", "-dld", "7"} << false
                               << "" << QStringList{"delay=7"};
        // The delay is a bare number of at least zero or it is refused, so the "d" that -purge
        // accepts is an error here.
        QTest::newRow("dld 7d") << int(Retention) << false << QStringList{"-dld", "7d"} << true
                                << "Wrong delete locally deleted delay specified\n"
                                << QStringList{"delay=30"};
        QTest::newRow("dld -1") << int(Retention) << false << QStringList{"-dld", "-1"} << true
                                << "Wrong delete locally deleted delay specified\n"
                                << QStringList{"delay=30"};
    }
    void retention() { checkRow(); }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include after
// it is required because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(ClassicBackupModifierTest)
#include "tst_classicbackupmodifier.moc"
