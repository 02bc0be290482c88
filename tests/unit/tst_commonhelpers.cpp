#include "AccountTestSupport.h"
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "common/CommonHelpers.h"
#include "platform/product/UserProfiles.h"
#include "platform/service/Service.h"

#include <QtTest>

using namespace ZUN::CLI;

// The small helpers both programs share: yes/no values, stored path lists, plan search and the
// import summary.
class CommonHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        qputenv("USER", "tester");
        QVERIFY(AccountTestSupport::writeScript());
        QVERIFY(Platform::JsonFile::writeAtomic(
            ZUN::Defines::AppPath::to().config() + QStringLiteral("/driveShares.json"),
            QJsonObject{{"Mappings",
                         QJsonArray{QJsonObject{{"Local", "/mnt/usb"}, {"Repository", "/ZUN_VOLUMES/usb1"}},
                                    QJsonObject{{"Local", "/mnt/office"},
                                                {"Repository", "/ZUN_SHARES/server/docs"}}}}}));
        Platform::Service::instance().addClassic(QStringLiteral("PlanGetList"),
                                                 [this](const QJsonObject& params) {
                                                     m_lastParams = params;
                                                     return QJsonObject{{"planList", m_plans}};
                                                 });
    }

    void init() {
        QVERIFY(AccountTestSupport::writeScript());
        m_console.take();
    }

    void yesNoValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<QString>("optionName");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("okAfter");
        QTest::addColumn<QString>("printed");
        QTest::newRow("YES") << "YES" << false << "" << true << true << "";
        QTest::newRow("True") << "True" << false << "" << true << true << "";
        QTest::newRow("no") << "no" << true << "" << false << true << "";
        QTest::newRow("False") << "False" << true << "" << false << true << "";
        QTest::newRow("empty gives default true") << "" << true << "" << true << true << "";
        QTest::newRow("empty gives default false") << "" << false << "compression" << false << true << "";
        QTest::newRow("single letter")
            << "y" << false << "" << false << false << "Wrong yes/no value specified: y\n";
        QTest::newRow("leading space named") << " yes" << true << "compression" << true << false
                                             << "Wrong compression value specified:  yes\n";
        QTest::newRow("number") << "1" << false << "" << false << false
                                << "Wrong yes/no value specified: 1\n";
    }
    void yesNoValues() {
        QFETCH(QString, value);
        QFETCH(bool, defaultValue);
        QFETCH(QString, optionName);
        QFETCH(bool, result);
        QFETCH(bool, okAfter);
        QFETCH(QString, printed);
        bool ok = true;
        QCOMPARE(CommonHelpers::GetBoolFromString(value, defaultValue, &ok, optionName), result);
        QCOMPARE(ok, okAfter);
        QCOMPARE(m_console.take(), printed);
    }

    void yesNoFlagIsNeverSetTrue() {
        bool ok = true;
        CommonHelpers::GetBoolFromString("maybe", false, &ok);
        CommonHelpers::GetBoolFromString("yes", false, &ok);
        QVERIFY(!ok);
        QCOMPARE(CommonHelpers::GetBoolFromString("bad", true, nullptr), true);
        QCOMPARE(m_console.take(),
                 QStringLiteral("Wrong yes/no value specified: maybe\nWrong yes/no value specified: bad\n"));
    }

    // A refused word leaves the flag as it was, whichever way it stood: it is never taken for "no".
    void refusedYesNoWordLeavesTheFlag_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QString>("printed");
        QTest::newRow("Yes") << "Yes" << false << true << true << "";
        QTest::newRow("TRUE") << "TRUE" << false << true << true << "";
        QTest::newRow("No") << "No" << true << true << false << "";
        QTest::newRow("false") << "false" << true << true << false << "";
        QTest::newRow("maybe keeps yes")
            << "maybe" << true << false << true << "Wrong yes/no value specified: maybe\n";
        QTest::newRow("maybe keeps no")
            << "maybe" << false << false << false << "Wrong yes/no value specified: maybe\n";
        QTest::newRow("empty is refused")
            << "" << true << false << true << "Wrong yes/no value specified: \n";
        QTest::newRow("y is no word") << "y" << true << false << true << "Wrong yes/no value specified: y\n";
    }
    void refusedYesNoWordLeavesTheFlag() {
        QFETCH(QString, value);
        QFETCH(bool, before);
        QFETCH(bool, read);
        QFETCH(bool, after);
        QFETCH(QString, printed);
        bool flag = before;
        QCOMPARE(CommonHelpers::readYesNo(value, &flag), read);
        QCOMPARE(flag, after);
        QCOMPARE(m_console.take(), printed);
    }

    void pathLists_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("unmapped path unchanged")
            << QStringList{"/home/tester/docs"} << QStringList{"/home/tester/docs"};
        QTest::newRow("volume root taken off")
            << QStringList{"/mnt/usb/photos"} << QStringList{"usb1/photos"};
        QTest::newRow("share root taken off")
            << QStringList{"/mnt/office/a.txt"} << QStringList{"server/docs/a.txt"};
        QTest::newRow("empty skipped, duplicate kept")
            << QStringList{"/srv/a", "", "/srv/a"} << QStringList{"/srv/a", "/srv/a"};
        QTest::newRow("need not exist, order kept")
            << QStringList{"/no/such/b", "/mnt/usb"} << QStringList{"/no/such/b", "usb1"};
    }
    void pathLists() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, stored);
        QStringList result{"/already/there"};
        QVERIFY(CommonHelpers::PrepareList(paths, &result));
        QCOMPARE(result, QStringList{"/already/there"} + stored);
    }

    void planSearch_data() {
        const QString idA = "{6F1C2B1E-0000-4000-8000-00000000000A}";
        const QString idB = "{6F1C2B1E-0000-4000-8000-00000000000B}";
        QTest::addColumn<QJsonArray>("plans");
        QTest::addColumn<QString>("nameOrId");
        QTest::addColumn<QUuid>("found");
        const QJsonArray tricky{QJsonObject{{"ID", idA}, {"Name", idB}},
                                QJsonObject{{"ID", idB}, {"Name", "Second"}}};
        QTest::newRow("earlier name beats later id") << tricky << idB << QUuid(idA);
        QTest::newRow("by name") << tricky << "Second" << QUuid(idB);
        QTest::newRow("name is case-sensitive") << tricky << "second" << QUuid();
        QTest::newRow("lower-case id without braces")
            << tricky << QUuid(idB).toString(QUuid::WithoutBraces).toLower() << QUuid(idB);
        QTest::newRow("empty list") << QJsonArray() << "Second" << QUuid();
    }
    void planSearch() {
        QFETCH(QJsonArray, plans);
        QFETCH(QString, nameOrId);
        QFETCH(QUuid, found);
        m_plans = plans;
        QCOMPARE(CommonHelpers::searchPlan(nameOrId), found);
        QCOMPARE(m_console.take(), QString());
        QCOMPARE(m_lastParams, QJsonObject({{"profile", ZUN::INFO::UserProfiles::currentName()}}));
    }

    void planSearchFailuresArePrinted_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("printed");
        QTest::newRow("not registered")
            << QJsonObject{{"notRegistered", true}} << "Commnunication command don't registrate\n";
        QTest::newRow("command error")
            << QJsonObject{{"error", true}} << "Local command reply format error\n";
        QTest::newRow("malformed") << QJsonObject{{"malformed", true}}
                                   << "Local command reply format error\n";
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "Plans are locked"}}
                                 << "Plans are locked\n";
    }
    void planSearchFailuresArePrinted() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, printed);
        m_plans = QJsonArray{QJsonObject{{"ID", QUuid::createUuid().toString()}, {"Name", "Plan"}}};
        QVERIFY(AccountTestSupport::writeScript({{"PlanGetList", QJsonArray{step}}}));
        QCOMPARE(CommonHelpers::searchPlan("Plan"), QUuid());
        QCOMPARE(m_console.take(), printed);
    }

    // USER is missing under cron: the profile is still the user the process runs as.
    void planSearchWithoutUserSendsTheEffectiveUser() {
        m_plans = QJsonArray();
        qunsetenv("USER");
        CommonHelpers::searchPlan("x");
        qputenv("USER", "tester");
        QVERIFY(!ZUN::INFO::UserProfiles::currentName().isEmpty());
        QCOMPARE(m_lastParams, QJsonObject({{"profile", ZUN::INFO::UserProfiles::currentName()}}));
    }

    void importSummary_data() {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("printed");
        QTest::newRow("everything") << QJsonObject{{"settingsSize", 4},
                                                   {"storageSize", 3},
                                                   {"storageFailed", 1},
                                                   {"planSize", 2},
                                                   {"planFailed", 0}}
                                    << "Default settings imported successfully\n"
                                       "Cloud accounts imported: 2 from 3\n"
                                       "Plans imported: 2 from 2\n";
        QTest::newRow("no plans despite failures")
            << QJsonObject{{"storageSize", 1}, {"planSize", 0}, {"planFailed", 5}}
            << "Cloud accounts imported: 1 from 1\n";
        QTest::newRow("more failed than imported")
            << QJsonObject{{"planSize", 1}, {"planFailed", 3}} << "Plans imported: -2 from 1\n";
        QTest::newRow("nothing") << QJsonObject{{"settingsFailed", 2}} << "";
        QTest::newRow("some settings refused")
            << QJsonObject{{"settingsSize", 4}, {"settingsFailed", 1}, {"planSize", 1}}
            << "Default settings imported: 3 from 4\nPlans imported: 1 from 1\n";
        QTest::newRow("every setting refused") << QJsonObject{{"settingsSize", 2}, {"settingsFailed", 2}}
                                               << "Default settings imported: 0 from 2\n";
    }
    void importSummary() {
        QFETCH(QJsonObject, data);
        QFETCH(QString, printed);
        printResult(data);
        QCOMPARE(m_console.take(), printed);
    }

private:
    ConsoleCapture m_console;
    QJsonArray m_plans;
    QJsonObject m_lastParams;
};

QTEST_GUILESS_MAIN(CommonHelpersTest)
#include "tst_commonhelpers.moc"
