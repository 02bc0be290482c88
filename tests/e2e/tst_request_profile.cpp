/*
 * Runs both command-line programs, zunV2 and zun, with USER set to a false name and checks in the
 * service's journal which user their requests carry. Each data row gives a program, the command
 * lines to run in order and the name of one request. The test body builds a new CliRun for the
 * row, runs the lines in it, then reads the journal once for all of them.
 */
#include "CliRun.h"
#include "PlanFixture.h"

#include "platform/product/UserProfiles.h"

#include <QDir>
#include <QtTest>

// Every request that names a profile names the user the program runs as, from the user database:
// USER is free to set and missing under cron.
namespace {

// Keys are matched exactly, so both spellings of "profile" are needed. They are looked up only at
// the top level of an entry's "fields" object.
const QStringList ProfileFields{QStringLiteral("profile"), QStringLiteral("Profile"),
                                QStringLiteral("userProfile")};

// "@" in a word is the run's temporary folder.
QStringList placed(QStringList words, const CliRun& run) {
    // Every "@" is replaced, not just a leading one: "@/conf" becomes the temporary folder
    // followed by "/conf". A row therefore can't pass a literal "@" to the program.
    for (QString& word : words)
        word.replace(QLatin1Char('@'), run.tmp());
    return words;
}

} // namespace

class TestRequestProfile : public QObject {
    Q_OBJECT
private slots:
    void profileIsTheEffectiveUser_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QList<QStringList>>("lines"); // run in order; the last one is the row's
        QTest::addColumn<QString>("request");
        const QStringList exportV2{"config", "export", "-p", "@/conf"};
        const QStringList exportClassic{"exportconfig", "-f", "@/saved.zunconfiguration"};
        QTest::newRow("zunV2 config export")
            << "zunV2" << QList<QStringList>{exportV2} << "ExportConfiguration";
        // The import needs the file that the export before it leaves in the same temporary folder,
        // so the order of the two lines matters.
        QTest::newRow("zunV2 config import")
            << "zunV2" << QList<QStringList>{exportV2, {"config", "import", "-p", "@/conf.zunconfiguration"}}
            << "ImportConfiguration";
        QTest::newRow("zunV2 plan create_backup")
            << "zunV2"
            << QList<QStringList>{{"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "@", "-n",
                                   "Made", "-c"}}
            << "CommonPlanEdit";
        QTest::newRow("zunV2 account add")
            << "zunV2" << QList<QStringList>{{"account", "add", "filesystem", "-n", "nas", "-f", "@"}}
            << "{38D04C66-28F5-4523-AFE1-895222149162}"; // the account save
        QTest::newRow("zunV2 account delete")
            << "zunV2" << QList<QStringList>{{"account", "delete", "-n", "Local", "-c"}}
            << "StorageDeleteFileSystem";
        QTest::newRow("zun exportconfig")
            << "zun" << QList<QStringList>{exportClassic} << "ExportConfiguration";
        QTest::newRow("zun importconfig")
            << "zun" << QList<QStringList>{exportClassic, {"importconfig", "-f", "@/saved.zunconfiguration"}}
            << "ImportConfiguration";
        QTest::newRow("zun addaccount") << "zun"
                                        << QList<QStringList>{{"addaccount", "-st", "filesystem", "-d",
                                                               "saved", "-c", "@", "-bp", "host"}}
                                        << "SaveStorage";
        QTest::newRow("zun changeplanstate")
            << "zun" << QList<QStringList>{{"changeplanstate", "-n", "Docs", "-s", "off"}}
            << "CommonPlanEdit";
        QTest::newRow("zun deleteplan")
            << "zun" << QList<QStringList>{{"deleteplan", "-n", "Docs"}} << "PlanRemove";
        QTest::newRow("zun plan start")
            << "zun" << QList<QStringList>{{"plan", "-r", "Docs"}} << "PlanExecuteStart";
        QTest::newRow("zun plan list") << "zun" << QList<QStringList>{{"plan", "-l"}} << "PlanGetList";
    }

    void profileIsTheEffectiveUser() {
        QFETCH(QString, program);
        QFETCH(QList<QStringList>, lines);
        QFETCH(QString, request);
        const QString effective = ZUN::INFO::UserProfiles::currentName();
        // If the real user were also "mallory", a name taken from USER would pass unnoticed. An
        // empty name would match a profile field that isn't a string, as toString() gives an empty
        // string for it.
        QVERIFY(!effective.isEmpty() && effective != QLatin1String("mallory"));

        CliRun run;
        // The rows rely on these names: create_backup and account delete use "Local";
        // changeplanstate, deleteplan and plan -r use "Docs".
        run.addAccount(QStringLiteral("Local"));
        PlanFixture(run).add(QStringLiteral("Docs"));
        run.setScript(QJsonObject());
        run.setEnv(QStringLiteral("USER"), QStringLiteral("mallory"));
        for (const QStringList& line : lines) {
            const CliRun::Result r = run.run(programPath(program), placed(line, run), QByteArray(), 30000);
            QVERIFY2(r.finished && r.status == 0, qPrintable(line.join(' ') + '\n' + r.stdoutText()));
        }
        QStringList named;
        for (const QJsonValue& entry : run.journal()) {
            const QJsonObject fields = entry.toObject().value(QStringLiteral("fields")).toObject();
            for (const QString& key : ProfileFields) {
                if (!fields.contains(key))
                    continue;
                // A mismatch leaves the test here, so the list gets only requests that carried the
                // right user.
                QCOMPARE(fields.value(key).toString(), effective);
                named.append(entry.toObject().value(QStringLiteral("name")).toString());
            }
        }
        // Entries without a profile field were skipped, so without this check a run that sent no
        // profile at all would pass.
        QVERIFY2(named.contains(request), qPrintable(named.join(' ')));
    }
};

QTEST_GUILESS_MAIN(TestRequestProfile)
#include "tst_request_profile.moc"
