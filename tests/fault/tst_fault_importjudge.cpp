/*
 * Builds small state folders by hand and checks the first line ImportJudge gives when a failed
 * import's output is held against what the import left. The import file is written once. For each
 * row, the test turns three State values (before, clean and the row's own) into folders and
 * snapshots through snapshotOf, then passes them to the judge with the output text. The expected
 * lines quote file paths, line numbers and values, so they depend on the layout and JSON that
 * snapshotOf writes: a change there can mean a change in the rows.
 */
#include "ImportJudge.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The judge of a failed import on states made by hand: the import file holds the setting A, the
// account "Store", the plan P1 (which the state has) and the plan P2 (new). The clean run stored
// them all; each row is a failed run's output and what it left, and the first line the judge finds
// wrong (none when the run agrees with its report).
class TestFaultImportJudge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void judgesEachItemByItsOwnOutcome_data();
    void judgesEachItemByItsOwnOutcome();

private:
    QTemporaryDir m_dir;
};

namespace {

const QString P1 = QStringLiteral("{11111111-1111-4111-8111-111111111111}");
const QString P2 = QStringLiteral("{22222222-2222-4222-8222-222222222222}");
const QString Account = QStringLiteral("{33333333-3333-4333-8333-333333333333}");
// The ids without braces: mid(1, 36) drops the brace at each end of the 38 characters. An id
// outside this set reads "{new}" in a snapshot, and P1 and P2 could then not be told apart.
const QSet<QString> Known{P1.mid(1, 36), P2.mid(1, 36), Account.mid(1, 36)};

// A state as the rows tell it apart: setting A, whether P1 holds the imported plan, whether P2 is
// there, the highest place of the plans and the notifications ("Update P1", "Add P2").
struct State {
    QString settingA;
    bool p1Imported;
    bool p2Stored;
    // Written as given, whatever p2Stored says, so a row can raise the order without storing P2.
    int planOrder;
    QStringList notifications;
};

// P1 is already there in its old form and holds place 1; false means not yet imported, not absent.
const State Before{QStringLiteral("0"), false, false, 1, {}};
const State Clean{
    QStringLiteral("1"), true, true, 2, {QStringLiteral("Update P1"), QStringLiteral("Add P2")}};
// What an import that stored all but P2 leaves.
const State WithoutP2{QStringLiteral("1"), true, false, 1, {QStringLiteral("Update P1")}};

// Makes the parent folders first, since opening a file does not, and replaces earlier content. A
// failed QVERIFY marks the test as failed but leaves just this function; the caller goes on.
void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson();
}

QByteArray notification(const QString& text) {
    const QString id = text.endsWith(QLatin1String("P1")) ? P1 : P2;
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("id"), id}}},
                                     {QStringLiteral("type"), text.section(QLatin1Char(' '), 0, 0)}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

StateSnapshot snapshotOf(const State& state, const QString& folder) {
    // The rows reuse the same folder names. Without this, P2's plan file from a row that stored it
    // would still be there in the next row.
    QDir(folder).removeRecursively();
    write(folder + QStringLiteral("/config/defaultSettings.conf"),
          json({{QStringLiteral("A"), state.settingA}, {QStringLiteral("B"), QStringLiteral("kept")}}));
    write(folder + QStringLiteral("/accounts/") + Account + QStringLiteral(".json"),
          json({{QStringLiteral("DisplayName"), QStringLiteral("Store")}, {QStringLiteral("ID"), Account}}));
    write(folder + QStringLiteral("/plans/") + P1 + QStringLiteral(".zun"),
          state.p1Imported ? "<Name>P1</Name><Compression>true</Compression>" : "<Name>P1</Name>");
    // P1's record is the same in every state; an imported P1 shows in its plan file instead.
    QJsonObject records{{P1, QJsonObject{{QStringLiteral("Order"), 1}}}};
    if (state.p2Stored) {
        write(folder + QStringLiteral("/plans/") + P2 + QStringLiteral(".zun"), "<Name>P2</Name>");
        records.insert(P2, QJsonObject{{QStringLiteral("Order"), 2}});
    }
    write(folder + QStringLiteral("/service/state.json"),
          json({{QStringLiteral("planOrder"), state.planOrder}, {QStringLiteral("plans"), records}}));
    QByteArray lines;
    for (const QString& text : state.notifications)
        lines += notification(text);
    write(folder + QStringLiteral("/service/notifications.jsonl"), lines);
    StateSnapshot snapshot(Known);
    snapshot.addFolder(folder, QString());
    return snapshot;
}

} // namespace

// Lets QVariant hold a State, which addColumn and QFETCH need. It has to stand at global scope,
// after the full definition of State.
Q_DECLARE_METATYPE(State)

void TestFaultImportJudge::initTestCase() {
    const auto plan = [](const QString& id, const char* name) {
        return QJsonObject{
            {QStringLiteral("ID"), id},
            {QStringLiteral("XML"),
             QStringLiteral("<Plan><ID>%1</ID><Name>%2</Name></Plan>").arg(id, QString::fromLatin1(name))}};
    };
    write(m_dir.filePath(QStringLiteral("import.zunconfiguration")),
          json({{QStringLiteral("settings"), QJsonObject{{QStringLiteral("A"), QStringLiteral("1")}}},
                {QStringLiteral("product"), QJsonObject()},
                {QStringLiteral("proxy"), QJsonObject()},
                {QStringLiteral("accounts"),
                 QJsonArray{QJsonObject{{QStringLiteral("DisplayName"), QStringLiteral("Store")},
                                        {QStringLiteral("ID"), Account}}}},
                {QStringLiteral("plans"), QJsonArray{plan(P1, "P1"), plan(P2, "P2")}}}));
}

void TestFaultImportJudge::judgesEachItemByItsOwnOutcome_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<State>("after");
    QTest::addColumn<QString>("firstDisagreement");
    const QString p2Refused =
        QStringLiteral("Plans imported: 1 from 2\nThe plan P2 cannot be stored: disk full\n");
    QTest::newRow("the items not named are stored, the one named is not")
        << p2Refused << WithoutP2 << QString();
    // P2's file and record are there, but the order stays 1 and no "Add P2" is written. The judge
    // is expected to put the record in front of its other findings.
    State stored = WithoutP2;
    stored.p2Stored = true;
    QTest::newRow("a plan named refused that was stored")
        << p2Refused << stored
        << QStringLiteral(
               "the plan P2: its record in service/state.json (named refused, so as it was before): "
               "left behind");
    State unchanged = WithoutP2;
    unchanged.settingA = QStringLiteral("0");
    QTest::newRow("a setting not named that was not stored")
        << p2Refused << unchanged
        << QStringLiteral(
               "the setting A: config/defaultSettings.conf (not named, so as the clean run left it): "
               "line 1: '0', expected '1'");
    // P1 was there before and P2 is refused, so no new plan is stored and the order should stay at
    // 1; the 2 is what the clean run reached.
    State moved = WithoutP2;
    moved.planOrder = 2;
    QTest::newRow("the plan order moved by a plan refused")
        << p2Refused << moved
        << QStringLiteral("service/state.json: planOrder (moves with the new plans stored): line 1: '2', "
                          "expected '1'");
    // No notifications existed before and P1 alone was stored, so one line is expected; the second
    // has nothing to match, hence the empty expected text.
    State announced = WithoutP2;
    announced.notifications.append(QStringLiteral("Add P2"));
    QTest::newRow("a notification of a plan refused")
        << p2Refused << announced
        << QStringLiteral(
               "service/notifications.jsonl (those before and those of the plans stored): line 2: "
               "'{\"message\":{\"id\":\"{22222222-2222-4222-8222-222222222222}\"},\"type\":\"Add\"}', "
               "expected ''");
    QTest::newRow("a failure that names no item, with a change made")
        << QStringLiteral("The request cannot be sent\n") << WithoutP2
        << QStringLiteral("config/defaultSettings.conf: line 2: '\"A\": \"1\",', expected '\"A\": \"0\",'");
    // The state equals the clean run's, so the unknown name is the one thing left to report.
    QTest::newRow("an item named that the import file does not hold")
        << QStringLiteral("The plan P3 cannot be stored: disk full\n") << Clean
        << QStringLiteral("the output names the plan P3, which the import file does not hold");
}

void TestFaultImportJudge::judgesEachItemByItsOwnOutcome() {
    QFETCH(QString, output);
    QFETCH(State, after);
    QFETCH(QString, firstDisagreement);
    const ImportJudge judge(m_dir.filePath(QStringLiteral("import.zunconfiguration")));
    // Checked first, so that a judge that could not be set up is not taken for a wrong verdict.
    QVERIFY2(judge.failure().isEmpty(), qPrintable(judge.failure()));
    const StateSnapshot before = snapshotOf(Before, m_dir.filePath(QStringLiteral("before")));
    const StateSnapshot clean = snapshotOf(Clean, m_dir.filePath(QStringLiteral("clean")));
    const StateSnapshot left = snapshotOf(after, m_dir.filePath(QStringLiteral("after")));
    const QStringList lines = judge.differences(output, before, clean, left);
    // value(0) gives an empty string for an empty list, which matches the rows that expect no
    // disagreement. Later lines are not compared.
    QCOMPARE(lines.value(0), firstDisagreement);
}

QTEST_GUILESS_MAIN(TestFaultImportJudge)
#include "tst_fault_importjudge.moc"
