/*
 * Runs PlanModifier over tables of option values and checks the plan it changed, the table, the
 * failure flag and the printed text. The modifier works on the caller's table and plan: it writes
 * accepted values into the plan and can also add or replace entries in the table. The accounts are
 * written once as files in a temporary home and are then found by name or id. Before each row
 * init() empties the console capture and sets a notification email, which one of the tests
 * removes.
 */
#include "ClassicPlanTestSupport.h"
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-classic/plan/PlanModifier.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"
#include "platform/settings/DefaultSettings.h"

#include <QtTest>

using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::Notification;

// The steps every plan create and edit command runs first: name, account, synchronisation before
// a run, and the notification.
class ClassicPlanModifierTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;
    // Only these two ids are kept, because tests compare them with a plan's storage; the other
    // accounts are used by name.
    QUuid m_fileAccount;
    QUuid m_azureAccount;

    // The file name and the "ID" field carry the same braced id, which is also the one returned.
    static QUuid addAccount(const QString& name, int type) {
        const QUuid id = QUuid::createUuid();
        const QString braced = id.toString();
        Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') + braced +
                                            QStringLiteral(".json"),
                                        QJsonObject{{"ID", braced},
                                                    {"DisplayName", name},
                                                    {"Type", type},
                                                    {"Prefix", QString()},
                                                    {"Profile", "tester"},
                                                    {"DetailParams", QJsonObject()}});
        return id;
    }

    // The table can hold several values for a key. They are read newest first, so the order of the
    // entries matters when a key repeats.
    static Options::ValueTable table(const QList<QPair<int, QString>>& entries) {
        Options::ValueTable values;
        for (const auto& entry : entries)
            values.insert(entry.first, entry.second);
        return values;
    }

private slots:
    void initTestCase() {
        useTemporaryHome();
        // The type number is what separates these accounts. Types 1, 2, 6 and 29 keep the empty
        // folders option, while 3, 21, 31, 33 and 0 have it switched off.
        m_fileAccount = addAccount("files", 1);
        m_azureAccount = addAccount("azure", 3);
        addAccount("s3", 2);
        addAccount("minio", 21);
        addAccount("sftp", 33);
        addAccount("openstack", 6);
        addAccount("wasabi", 29);
        addAccount("backblaze", 31);
        addAccount("notype", 0);
    }

    void init() {
        m_console.take();
        // Needed before every row, or the missing email warning would turn up in rows that expect
        // other text or none.
        QVERIFY(ZUN::DefaultSettings::setNotifEmail("someone@example.com"));
    }

    // Each row expects a single message, so the steps stop at the first refusal. With neither name
    // nor account given, the name is the one reported.
    void commonRefusals_data() {
        QTest::addColumn<QStringList>("given"); // pairs of key number and value
        QTest::addColumn<bool>("storedPlan");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no name") << QStringList{} << false << "Plan name must be specified\n";
        QTest::newRow("no name, no account")
            << QStringList{"-a", "files"} << false << "Plan name must be specified\n";
        QTest::newRow("no account") << QStringList{"-n", "p"} << false
                                    << "Error: account name/id must be specified\n";
        QTest::newRow("empty account value")
            << QStringList{"-n", "p", "-a", ""} << false << "Wrong account name/id specified\n";
        QTest::newRow("unknown account")
            << QStringList{"-n", "p", "-a", "nobody"} << false << "Wrong account name/id specified\n";
        // Display names are compared in exact case: "FILES" does not find "files".
        QTest::newRow("account name in other case")
            << QStringList{"-n", "p", "-a", "FILES"} << false << "Wrong account name/id specified\n";
        // With no -a given, the account stored in the plan is looked up too, and a plan whose
        // account no longer exists is refused.
        QTest::newRow("stored plan's account is gone")
            << QStringList{} << true << "Wrong account name/id specified\n";
        QTest::newRow("sync word") << QStringList{"-n", "p", "-a", "files", "-sy", "maybe"} << false
                                   << "Wrong yes/no value specified: maybe\n";
    }
    void commonRefusals() {
        QFETCH(QStringList, given);
        QFETCH(bool, storedPlan);
        QFETCH(QString, printed);
        Options::ValueTable values;
        // Walks the list in pairs. A key word other than -n and -a is taken as the synchronisation
        // option.
        for (int i = 0; i + 1 < given.size(); i += 2)
            values.insert(given.at(i) == "-n"   ? Options::PlanName
                          : given.at(i) == "-a" ? Options::AccountName
                                                : Options::SyncBeforeRun,
                          given.at(i + 1));
        BackupFile plan;
        // Clears the name so that only -n or the stored plan can supply one.
        plan.setName(QString());
        if (storedPlan) {
            plan.setName("stored");
            // A new random id belongs to none of the accounts written in the setup.
            plan.setStorage(QUuid::createUuid());
        }
        PlanModifier modifier(values, plan);
        modifier.initCommon(false);
        QVERIFY(modifier.IsFailed());
        QCOMPARE(m_console.take(), printed);
    }

    // The empty text and "bare" are not account values themselves: the test replaces them with the
    // two written forms of the generated id.
    void accountByNameOrId_data() {
        QTest::addColumn<QString>("account");
        QTest::newRow("display name") << "files";
        QTest::newRow("braced id") << "";
        QTest::newRow("id without braces") << "bare";
    }
    void accountByNameOrId() {
        QFETCH(QString, account);
        if (account.isEmpty())
            account = m_fileAccount.toString();
        else if (account == "bare")
            account = m_fileAccount.toString(QUuid::WithoutBraces);
        Options::ValueTable values = table({{Options::PlanName, "p"}, {Options::AccountName, account}});
        BackupFile plan;
        PlanModifier modifier(values, plan);
        modifier.initCommon(false);
        QVERIFY(!modifier.IsFailed());
        // The plan stores the account's id even when it was named by its display name.
        QCOMPARE(plan.storage(), m_fileAccount);
        QCOMPARE(plan.name(), QString("p"));
        QCOMPARE(m_console.take(), QString());
    }

    // An edit that gives neither name nor account keeps both from the plan.
    void editWithoutAccountKeepsIt() {
        Options::ValueTable values;
        BackupFile plan;
        plan.setName("stored");
        plan.setStorage(m_azureAccount);
        PlanModifier modifier(values, plan);
        modifier.initCommon(false);
        QVERIFY(!modifier.IsFailed());
        QCOMPARE(plan.storage(), m_azureAccount);
        QCOMPARE(plan.name(), QString("stored"));
        // The table had no account entry before; the modifier adds the plan's own one in braces,
        // so the table names the account in both cases.
        QCOMPARE(values.value(Options::AccountName), m_azureAccount.toString());
    }

    // The expected lists are newest first. An override replaces only the newest value: "no" then
    // "yes" becomes "false", "no", and the older entry stays.
    void emptyFoldersFollowTheStorageType_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("given");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("file system keeps yes") << "files" << true << QStringList{"yes"};
        QTest::newRow("amazon keeps it") << "s3" << true << QStringList{"yes"};
        QTest::newRow("openstack keeps it") << "openstack" << true << QStringList{"yes"};
        QTest::newRow("wasabi keeps it") << "wasabi" << true << QStringList{"yes"};
        QTest::newRow("file system without -bef") << "files" << false << QStringList{};
        QTest::newRow("azure overrides the last") << "azure" << true << QStringList{"false", "no"};
        QTest::newRow("minio") << "minio" << true << QStringList{"false", "no"};
        QTest::newRow("sftp") << "sftp" << true << QStringList{"false", "no"};
        QTest::newRow("backblaze") << "backblaze" << true << QStringList{"false", "no"};
        QTest::newRow("no type") << "notype" << true << QStringList{"false", "no"};
        // Without the option there is nothing to replace, so "false" is added as the only value.
        QTest::newRow("azure without -bef") << "azure" << false << QStringList{"false"};
    }
    void emptyFoldersFollowTheStorageType() {
        QFETCH(QString, account);
        QFETCH(bool, given);
        QFETCH(QStringList, after);
        Options::ValueTable values = table({{Options::PlanName, "p"}, {Options::AccountName, account}});
        if (given) {
            // Two values are inserted to show which one an override touches. The later "yes" is
            // the one in force.
            values.insert(Options::BackupEmptyFolders, "no");
            values.insert(Options::BackupEmptyFolders, "yes");
        }
        BackupFile plan;
        PlanModifier modifier(values, plan);
        modifier.initCommon(false);
        QVERIFY(!modifier.IsFailed());
        // The rows that keep the option list just "yes", so the older "no" is added here. Checking
        // given first matters, because first() must not be called on the empty list of the row
        // without the option.
        if (given && after.first() == "yes")
            after = QStringList{"yes", "no"};
        QCOMPARE(values.values(Options::BackupEmptyFolders), after);
    }

    void syncBeforeRun_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("failed");
        // Yes and no words are accepted in capitals as well.
        QTest::newRow("TRUE") << "TRUE" << false << true << false;
        QTest::newRow("no") << "no" << true << false << false;
        // An empty value is no error here and leaves the plan as it was, unlike an empty detailed
        // report value, which is refused.
        QTest::newRow("empty keeps it") << "" << true << true << false;
        // Run with both starting values, since one alone could not tell a kept setting from one
        // reset to a default.
        QTest::newRow("refused word keeps yes") << "maybe" << true << true << true;
        QTest::newRow("refused word keeps no") << "maybe" << false << false << true;
    }
    void syncBeforeRun() {
        QFETCH(QString, value);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(bool, failed);
        Options::ValueTable values = table(
            {{Options::PlanName, "p"}, {Options::AccountName, "files"}, {Options::SyncBeforeRun, value}});
        BackupFile plan;
        plan.setSyncBeforeRun(before);
        PlanModifier modifier(values, plan);
        // On a refused word the plan already has its name and account; only the synchronisation
        // setting is checked to be unchanged.
        modifier.initCommon(false);
        QCOMPARE(modifier.IsFailed(), failed);
        QCOMPARE(plan.syncBeforeRun(), after);
    }

    // A dash means that the option is absent, an empty text that it was given without content. The
    // kinds map to 0 for off, 1 for on and 2 for errors only, in any letter case.
    void notification_data() {
        QTest::addColumn<QStringList>("given"); // -notification, -subject, -detailedReport; "-" = absent
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("type"); // a new plan reports the runs that fail (2) until told otherwise
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("printed");
        QTest::newRow("nothing") << QStringList{"-", "-", "-"} << false << 2 << "old" << false << "";
        QTest::newRow("ErrorOnly") << QStringList{"ErrorOnly", "-", "-"} << false << 2 << "old" << false
                                   << "";
        QTest::newRow("on with subject")
            << QStringList{"ON", "New subject", "-"} << false << 1 << "New subject" << false << "";
        // An empty subject keeps the old one instead of clearing it.
        QTest::newRow("off") << QStringList{"off", "", "-"} << false << 0 << "old" << false << "";
        QTest::newRow("subject alone is stored")
            << QStringList{"-", "s", "-"} << false << 2 << "s" << false << "";
        // The refused word is printed in lower case, and the subject given with it is not stored
        // either.
        QTest::newRow("Never") << QStringList{"Never", "s", "-"} << true << 2 << "old" << false
                               << "Wrong -notification specified.never\n";
        QTest::newRow("detailed YES") << QStringList{"-", "-", "YES"} << false << 2 << "old" << true << "";
        QTest::newRow("detailed no with kind")
            << QStringList{"on", "-", "no"} << false << 1 << "old" << false << "";
        // "on" is valid here, yet the type stays 2: a bad detailed report value is found before
        // the kind is written to the plan.
        QTest::newRow("detailed empty") << QStringList{"on", "-", ""} << true << 2 << "old" << false
                                        << "Wrong yes/no value specified: \n";
        // This message repeats the word as typed, while the one for the notification kind lowers
        // it.
        QTest::newRow("detailed as typed") << QStringList{"-", "-", "Sure"} << true << 2 << "old" << false
                                           << "Wrong yes/no value specified: Sure\n";
    }
    void notification() {
        QFETCH(QStringList, given);
        QFETCH(bool, failed);
        QFETCH(int, type);
        QFETCH(QString, subject);
        QFETCH(bool, detailed);
        QFETCH(QString, printed);
        Options::ValueTable values;
        // Must keep the order of the entries in each row, because the loop pairs them by position.
        const int keys[] = {Options::NotificationEnable, Options::NotificationSubject,
                            Options::NotificationDetailedReport};
        for (int i = 0; i < 3; ++i)
            if (given.at(i) != "-")
                values.insert(keys[i], given.at(i));
        BackupFile plan;
        // A known starting subject makes it visible when a row leaves it unchanged.
        plan.notification().setSubject("old");
        PlanModifier modifier(values, plan);
        modifier.initNotification();
        QCOMPARE(modifier.IsFailed(), failed);
        QCOMPARE(int(plan.notification().type()), type);
        QCOMPARE(plan.notification().subject(), subject);
        QCOMPARE(plan.notification().generateDetailedReport(), detailed);
        QCOMPARE(m_console.take(), printed);
    }

    void missingEmailOnlyWarns_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("on") << "on";
        // The warning depends on the option being given and not on its value, so switching
        // notification off prints it too.
        QTest::newRow("off warns too") << "off";
    }
    void missingEmailOnlyWarns() {
        QFETCH(QString, kind);
        // Removes the email that init() has just set; the next row gets it back the same way.
        QVERIFY(ZUN::DefaultSettings::setNotifEmail(QString()));
        Options::ValueTable values = table({{Options::NotificationEnable, kind}});
        ZUN::Info::Plan::RestoreFile plan;
        PlanModifier modifier(values, plan);
        modifier.initNotification();
        // The missing email is a warning only: the run goes on and the modifier does not count as
        // failed.
        QVERIFY(!modifier.IsFailed());
        QCOMPARE(
            m_console.take(),
            QString("Warning: Notification email is not set. You will not receive notifications until you "
                    "specify your email with the following command: option -set n -e \"email\" -u "
                    "\"username\"\n"));
        // The email is still missing, but without the notification kind in the table no warning is
        // printed. A second modifier is used so that its failure flag starts fresh.
        Options::ValueTable subjectOnly = table({{Options::NotificationSubject, "s"}});
        PlanModifier quiet(subjectOnly, plan);
        quiet.initNotification();
        QVERIFY(!quiet.IsFailed());
        QCOMPARE(m_console.take(), QString());
    }
};

QTEST_GUILESS_MAIN(ClassicPlanModifierTest)
#include "tst_classicplanmodifier.moc"
