#include "CliRun.h"
#include "PlanFixture.h"
#include "SizeLimit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// A change of the plans lands whole in both programs: a command that reports a failure leaves
// every plan file, the state and the lists as they were, and one that reports success made all of
// its change. A file size limit stands in for a full disk: with 30 plans, a plan file still fits
// under it and the state file does not.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
const QString Success = QStringLiteral("\nSuccess.\n");
constexpr rlim_t FullDisk = 6 * 1024;
constexpr int Plans = 30;

const QUuid OutsideId(QStringLiteral("{7a8b9c0d-1e2f-4a3b-8c4d-5e6f7a8b9c0d}"));

QStringList words(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* word : list)
        result.append(QString::fromUtf8(word));
    return result;
}

// The account "Disk", the plan "Docs" of it made by zunV2, and plans "Plan 01" and on beside it, up to
// `Plans` in all.
QString prepare(CliRun& run) {
    run.addAccount(QStringLiteral("Disk"));
    const QString data = run.path(QStringLiteral("data"));
    QDir().mkpath(data);
    run.writeFile(QStringLiteral("data/a.txt"), QByteArray("a"));
    const CliRun::Result made = run.zunV2(
        QStringList{QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
                    QStringLiteral("Disk"), QStringLiteral("-f"), QStringLiteral("nbf"), QStringLiteral("-s"),
                    data, QStringLiteral("-n"), QStringLiteral("Docs"), QStringLiteral("-c")});
    if (made.status != 0)
        return QString();
    for (int i = 1; i < Plans; ++i)
        PlanFixture(run).add(QStringLiteral("Plan %1").arg(i, 2, 10, QLatin1Char('0')));
    return data;
}

// An export of `count` plans of another installation, none of them of `run`.
QString exportOfOtherPlans(const CliRun& run, int count) {
    CliRun source;
    for (int i = 0; i < count; ++i)
        PlanFixture(source).add(QStringLiteral("Imported %1").arg(i, 2, 10, QLatin1Char('0')));
    const QString file = run.tmp() + QStringLiteral("/plans.zunconfiguration");
    const CliRun::Result exported =
        source.zunV2({QStringLiteral("config"), QStringLiteral("export"), QStringLiteral("-p"), file});
    return exported.status == 0 ? file : QString();
}

CliRun::Result listOf(CliRun& run) {
    return run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
}

} // namespace

class TestZunV2PlanChanges : public QObject {
    Q_OBJECT

private slots:
    void changeThatCannotBeStoredChangesNothing_data();
    void changeThatCannotBeStoredChangesNothing();
    void createRetriedAfterAFullDiskMakesOnePlan();
    void importNamingOnePlanTwiceStoresItOnce();
    void editOfLinkedPlanFileLeavesLinkTargetUnchanged();
};

void TestZunV2PlanChanges::changeThatCannotBeStoredChangesNothing_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");

    const QString cannotWrite =
        QStringLiteral("Cannot write %1/service/state.json: ") + qt_error_string(EFBIG);
    // The product database, larger than the limit, refuses the plan's name before the state is
    // written.
    const QString notStored = QStringLiteral("The plan cannot be stored: disk I/O error Unable to fetch row");
    const QString notRemoved = QStringLiteral("The plan cannot be removed: ") + cannotWrite;
    QTest::newRow("zunV2 plan create_backup")
        << "zunV2"
        << words({"plan", "create_backup", "-a", "Disk", "-f", "nbf", "-s", "@data", "-n", "New", "-c"})
        << Welcome + notStored + "\n"
        << 255;
    QTest::newRow("zunV2 plan edit_backup")
        << "zunV2" << words({"plan", "edit_backup", "-n", "Docs", "-c", "--compression", "false"})
        << Welcome + "This changes will force a Full backup.\n" + notStored + "\n"
        << 255;
    QTest::newRow("zunV2 plan delete")
        << "zunV2" << words({"plan", "delete", "-n", "Docs", "-c"}) << Welcome + notRemoved + "\n"
        << 255;
    QTest::newRow("zun deleteplan") << "zun" << words({"deleteplan", "-n", "Docs"})
                                    << "Zun Backup Command Line Interface started\n" + notRemoved + "\n"
                                    << 1;
    QString refusals;
    for (int i = 0; i < Plans; ++i)
        refusals +=
            QStringLiteral("The plan Imported %1 cannot be stored: ").arg(i, 2, 10, QLatin1Char('0')) +
            notStored + "\n";
    QTest::newRow("zunV2 config import")
        << "zunV2" << words({"config", "import", "-p", "@export"})
        << Welcome + "Default settings imported successfully\nPlans imported: 0 from 30\n" + refusals << 255;
}

// Under a full disk the plan file of the change still fits and the state does not: the command
// fails, and no plan file, record or list shows anything of the change.
void TestZunV2PlanChanges::changeThatCannotBeStoredChangesNothing() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);

    CliRun run;
    const QString data = prepare(run);
    QVERIFY(!data.isEmpty());
    const QString exported = exportOfOtherPlans(run, Plans);
    QVERIFY(!exported.isEmpty());
    arguments.replaceInStrings(QStringLiteral("@data"), data);
    arguments.replaceInStrings(QStringLiteral("@export"), exported);
    const QMap<QString, QByteArray> before = planState(run);
    const QByteArray listed = listOf(run).out;
    QVERIFY(QFileInfo(run.path(QStringLiteral("service/state.json"))).size() > qint64(FullDisk));

    CliRun::Result r;
    {
        const SizeLimit fullDisk(FullDisk);
        r = program == QLatin1String("zun") ? run.zun(arguments) : run.zunV2(arguments);
    }
    QVERIFY2(r.finished, "the run did not end");
    if (r.stdoutText() != output.arg(run.home()))
        qWarning().noquote() << "The run printed:\n" << r.stdoutText();
    QCOMPARE(r.stdoutText().split(QLatin1Char('\n')), output.arg(run.home()).split(QLatin1Char('\n')));
    QCOMPARE(r.status, status);
    QCOMPARE(planState(run), before);
    QCOMPARE(listOf(run).out, listed);
}

// A create refused for a full disk leaves nothing behind: the same create afterwards makes one
// plan of that name, not a second.
void TestZunV2PlanChanges::createRetriedAfterAFullDiskMakesOnePlan() {
    CliRun run;
    const QString data = prepare(run);
    QVERIFY(!data.isEmpty());
    const QStringList create{
        QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"), QStringLiteral("Disk"),
        QStringLiteral("-f"),   QStringLiteral("nbf"),           QStringLiteral("-s"), data,
        QStringLiteral("-n"),   QStringLiteral("New"),           QStringLiteral("-c")};
    {
        const SizeLimit fullDisk(FullDisk);
        QCOMPARE(run.zunV2(create).status, 255);
    }
    const CliRun::Result again = run.zunV2(create);
    compareOutput(again, Success);
    QCOMPARE(again.status, 0);
    const QString list = listOf(run).stdoutText();
    QVERIFY2(list.count(QStringLiteral("Display name: New\n")) == 1, qPrintable(list));
    QCOMPARE(QDir(run.path(QStringLiteral("plans"))).entryList(QDir::Files | QDir::Hidden).size(), Plans + 1);
}

// An import file that names one plan id twice stores the first and refuses the second by its id:
// one plan, one record and one notification of it.
void TestZunV2PlanChanges::importNamingOnePlanTwiceStoresItOnce() {
    CliRun run;
    run.setScript(QJsonObject());
    const QString exported = exportOfOtherPlans(run, 1);
    QVERIFY(!exported.isEmpty());
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray plans = document.value(QStringLiteral("plans")).toArray();
    QCOMPARE(plans.size(), 1);
    const QJsonObject first = plans.at(0).toObject();
    const QUuid id(first.value(QStringLiteral("ID")).toString());
    QVERIFY(!id.isNull());
    plans.append(first);
    document.insert(QStringLiteral("plans"), plans);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(document).toJson());
    file.close();

    const CliRun::Result r =
        run.zunV2({QStringLiteral("config"), QStringLiteral("import"), QStringLiteral("-p"), exported});
    QVERIFY2(r.stdoutText().contains(
                 QStringLiteral("The plan Imported 00 cannot be stored: The plan cannot be stored: the plan "
                                "id %1 is given more than once\n")
                     .arg(PlanFixture::idText(id))),
             qPrintable(r.stdoutText()));
    QCOMPARE(r.status, 255);
    QCOMPARE(QDir(run.path(QStringLiteral("plans"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{PlanFixture::idText(id) + QStringLiteral(".zun")});
    QCOMPARE(run.state().value(QStringLiteral("plans")).toObject().keys(),
             QStringList{PlanFixture::idText(id)});
    const QByteArray notifications = run.readFile(QStringLiteral("service/notifications.jsonl"));
    QCOMPARE(notifications.count(PlanFixture::idText(id).toUtf8()), 1);
}

// A plan file that is a symbolic link is replaced by the edit, never written through: the file the
// link points to, outside the state folder, keeps its content.
void TestZunV2PlanChanges::editOfLinkedPlanFileLeavesLinkTargetUnchanged() {
    CliRun run;
    const QString data = prepare(run);
    QVERIFY(!data.isEmpty());
    QString docsFile;
    for (const QString& name : QDir(run.path(QStringLiteral("plans"))).entryList({QStringLiteral("*.zun")})) {
        if (contentOf(run.path(QStringLiteral("plans/") + name)).contains("Docs"))
            docsFile = run.path(QStringLiteral("plans/") + name);
    }
    QVERIFY(!docsFile.isEmpty());
    const QString outside = run.tmp() + QStringLiteral("/outside.zun");
    QVERIFY(QFile::rename(docsFile, outside));
    QVERIFY(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(docsFile).constData()) == 0);
    const QByteArray kept = contentOf(outside);

    const CliRun::Result r =
        run.zunV2(words({"plan", "edit_backup", "-n", "Docs", "-c", "--compression", "false"}));
    QCOMPARE(r.status, 0);
    QCOMPARE(contentOf(outside), kept);
    struct stat placed {};
    QCOMPARE(::lstat(QFile::encodeName(docsFile).constData(), &placed), 0);
    QVERIFY(S_ISREG(placed.st_mode));
    QCOMPARE(int(placed.st_mode & 07777), 0600);
    QVERIFY(contentOf(docsFile) != kept);
}

QTEST_GUILESS_MAIN(TestZunV2PlanChanges)
#include "tst_zunv2_plan_changes.moc"
