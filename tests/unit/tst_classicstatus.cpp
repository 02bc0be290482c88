/*
 * Checks the text the status command writes, from single values up to whole passes of the table.
 * period() covers the refresh interval, values() the conversion of one JSON value, and lineText()
 * one line against the output of QJsonDocument. passes() drives a StatusOutput through three
 * passes with notifications between the first two, which shows what marks a plan for printing
 * again and that printing clears the mark. initTestCase() must first copy the demo plans into the
 * temporary home, as the first pass expects a line for a plan found there.
 */
#include "StdoutCapture.h"
#include "TestHome.h"
#include "TestPaths.h"

#include "cli-classic/NotificationFormat.h"
#include "cli-classic/StatusOutput.h"
#include "platform/communication/Notification.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanResult.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QtTest>

// The status command's plan table: the lines of one pass from the service's plan list and the
// notifications that arrived since the previous pass.
namespace {

namespace Format = ZUN::Common::Communication::Notification::Format;
// This must be the id of the plan in the copied demo plans, and that plan must be the sole one
// listed, since passes() compares the complete output.
const QString PlanId = QStringLiteral("{d3e0c1a5-7b2f-4c8e-9a61-5f4b2e8d7c10}");

// The line of a plan without progress. Keys stand in alphabetical order because QJsonObject sorts
// them, and the closing newline belongs to the printed output. The mode is "Unknown" when the plan
// has no known last result.
QString zeroLine(const QString& mode = QStringLiteral("Unknown")) {
    return QStringLiteral(
               "{\"BytesSent\":0,\"DataSize\":0,\"ElapsedTime\":\"\",\"FailedFileCount\":0,"
               "\"FilesInProgress\":0,\"LastRunTime\":\"\",\"Mode\":\"%1\",\"PlanID\":\"%2\",\"Progress\":0,"
               "\"ScannedFileCount\":0,\"ScannedFileSize\":0,\"Speed\":0,\"TotalFileCount\":0,"
               "\"UploadedFileCount\":0,\"UploadedFileSize\":0}\n")
        .arg(mode, PlanId);
}

// What progress() must turn into. Speed 3000000000 is above the int range, BytesSent 1.5 is not
// whole and FilesInProgress is the text "7", so these three become 0. ScannedFileCount -5 and
// ScannedFileSize 2147483647 fit an int and stay. Both functions must be changed together.
QString progressLine() {
    return QStringLiteral(
               "{\"BytesSent\":0,\"DataSize\":1024,\"ElapsedTime\":\"00:01:00\",\"FailedFileCount\":2,"
               "\"FilesInProgress\":0,\"LastRunTime\":\"\",\"Mode\":\"Unknown\",\"PlanID\":\"%1\","
               "\"Progress\":42,\"ScannedFileCount\":-5,\"ScannedFileSize\":2147483647,\"Speed\":0,"
               "\"TotalFileCount\":0,\"UploadedFileCount\":0,\"UploadedFileSize\":0}\n")
        .arg(PlanId);
}

// A progress notification that mixes usable values with ones the range check must turn into 0.
// lineText_data() takes the same fields back out from under "message".
QJsonDocument progress(const QString& planId) {
    return ZUN::Common::Communication::Notification::document(Format::Worker::ReportProgress2,
                                                              QJsonObject{{"PlanID", planId},
                                                                          {"Progress", 42},
                                                                          {"Speed", 3000000000.0},
                                                                          {"BytesSent", 1.5},
                                                                          {"ElapsedTime", "00:01:00"},
                                                                          {"DataSize", 1024},
                                                                          {"FailedFileCount", 2},
                                                                          {"ScannedFileCount", -5},
                                                                          {"ScannedFileSize", 2147483647.0},
                                                                          {"FilesInProgress", "7"}});
}

// Notices about a plan carry its id under "id", unlike progress, which uses "PlanID".
QJsonDocument planNotice(const QUuid& type) {
    return ZUN::Common::Communication::Notification::document(type, QJsonObject{{"id", PlanId}});
}

// Prints once and returns just what that pass wrote. The console must be flushed before the text
// is read, or buffered lines would be missed here and could turn up in a later pass.
QString pass(ParseCommand::StatusOutput& output) {
    StdoutCapture capture;
    output.print();
    KOR::KorDebug::console().flush();
    return QString::fromUtf8(capture.text());
}

} // namespace

class TestClassicStatus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QString home = useTemporaryHome();
        const QString fixture = TestPaths::fixtures() + QStringLiteral("/demo-plans");
        QDirIterator it(fixture, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // Keeps the path below the fixture folder: with a fixture /f/demo-plans, the file
            // /f/demo-plans/x/p goes to x/p under the home. The part taken over begins with the
            // slash.
            const QString target = home + source.mid(fixture.size());
            // QFile::copy() neither creates folders nor overwrites a file, so the folder has to
            // exist first and the home must not hold the file yet.
            QDir().mkpath(QFileInfo(target).absolutePath());
            QVERIFY(QFile::copy(source, target));
        }
    }

    void period_data() {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("milliseconds");
        // Anything that is not a positive number of seconds within range falls back to 5000 ms.
        QTest::newRow("missing") << "" << 5000;
        QTest::newRow("zero") << "0" << 5000;
        QTest::newRow("negative") << "-3" << 5000;
        QTest::newRow("a word") << "soon" << 5000;
        QTest::newRow("ten") << "10" << 10000;
        // 2147483 s is 2147483000 ms, just below the int limit of 2147483647. One second more
        // gives 2147484000 and no longer fits.
        QTest::newRow("the largest the timer takes") << "2147483" << 2147483000;
        QTest::newRow("one more is out of range") << "2147484" << 5000;
        // 4294968000 ms cut to 32 bits would be 704 ms, a plausible but far too short period. The
        // range has to be checked before the value is narrowed.
        QTest::newRow("wraps to a small period in 32 bits") << "4294968" << 5000;
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << 5000;
    }

    void period() {
        QFETCH(QString, seconds);
        QFETCH(int, milliseconds);
        QCOMPARE(ParseCommand::statusPeriodMs(seconds), milliseconds);
    }

    void values_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << QJsonValue(7) << 7 << "";
        // Written as -2147483647 - 1 because 2147483648 does not fit an int, and the minus sign is
        // applied after the number is read.
        QTest::newRow("lowest") << QJsonValue(-2147483648.0) << int(-2147483647 - 1) << "";
        QTest::newRow("beyond the range") << QJsonValue(2147483648.0) << 0 << "";
        QTest::newRow("fraction") << QJsonValue(0.5) << 0 << "";
        // Text is not parsed as a number: "12" gives 0 as an integer and is kept as a text.
        QTest::newRow("text") << QJsonValue(QStringLiteral("12")) << 0 << "12";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0 << "";
        QTest::newRow("bool") << QJsonValue(true) << 0 << "";
    }

    void values() {
        QFETCH(QJsonValue, value);
        QFETCH(int, integer);
        QFETCH(QString, text);
        QCOMPARE(ParseCommand::StatusOutput::intValue(value), integer);
        QCOMPARE(ParseCommand::StatusOutput::textValue(value), text);
    }

    // The line written directly is the one QJsonDocument writes of the line's object, whatever
    // the texts hold.
    void lineText_data() {
        QTest::addColumn<QJsonObject>("planInfo");
        QTest::addColumn<QJsonObject>("progress");
        const QJsonObject info{
            {"ID", PlanId}, {"LastRunStatus", 1}, {"LastRunTime", "2026-02-03T04:05:06.000Z"}};
        QTest::newRow("no progress yet") << info << QJsonObject();
        QTest::newRow("no record") << QJsonObject() << QJsonObject();
        QTest::newRow("progress, ranges checked")
            << info << progress(PlanId).object().value("message").toObject();
        QTest::newRow("extremes") << QJsonObject{{"ID", PlanId}, {"LastRunStatus", -2147483648.0}}
                                  << QJsonObject{{"Progress", 2147483647},
                                                 {"Speed", -2147483648.0},
                                                 {"DataSize", -1},
                                                 {"BytesSent", 10}};
        // Covers quotes, a backslash, a tab, a newline and a control character, then characters of
        // two, three and four UTF-8 bytes and the unescaped 0x7f.
        QTest::newRow("texts to escape")
            << QJsonObject{{"ID", "{\"quoted\" \\ back\tslash\n}"}, {"LastRunTime", QString(QChar(0x1f))}}
            << QJsonObject{
                   {"ElapsedTime",
                    QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80") + QChar(0x7f)}};
        // Half a surrogate pair is not valid UTF-16. The expected text is whatever QJsonDocument
        // makes of it, so the direct writer has to match that too.
        QTest::newRow("a lone surrogate")
            << QJsonObject{{"ID", QString(QChar(0xd800)) + "x"}} << QJsonObject();
        QTest::newRow("texts of another type")
            << QJsonObject{{"ID", 7}, {"LastRunTime", true}} << QJsonObject{{"ElapsedTime", QJsonArray{1}}};
    }

    void lineText() {
        QFETCH(QJsonObject, planInfo);
        QFETCH(QJsonObject, progress);
        using ParseCommand::StatusOutput;
        // The id, last run time and mode come from the plan's record, while the elapsed time and
        // the numbers below come from its progress. Insertion order does not matter, since the
        // object sorts its keys.
        QJsonObject line{
            {"PlanID", StatusOutput::textValue(planInfo.value("ID"))},
            {"ElapsedTime", StatusOutput::textValue(progress.value("ElapsedTime"))},
            {"LastRunTime", StatusOutput::textValue(planInfo.value("LastRunTime"))},
            {"Mode", ZUN::Info::Plan::PlanResult(StatusOutput::intValue(planInfo.value("LastRunStatus")))
                         .toString()}};
        for (const char* key :
             {"Progress", "Speed", "BytesSent", "UploadedFileSize", "UploadedFileCount", "ScannedFileCount",
              "ScannedFileSize", "DataSize", "TotalFileCount", "FailedFileCount", "FilesInProgress"})
            line.insert(key, StatusOutput::intValue(progress.value(key)));
        // The compact form ends without a newline, so statusLineText() must not add one; the
        // newline seen in zeroLine() comes from printing.
        QCOMPARE(StatusOutput::statusLineText(planInfo, progress),
                 QJsonDocument(line).toJson(QJsonDocument::Compact));
    }

    void passes_data() {
        QTest::addColumn<QList<QJsonDocument>>("notifications");
        QTest::addColumn<QString>("second");
        QTest::newRow("nothing new prints nothing") << QList<QJsonDocument>() << "";
        QTest::newRow("progress: the latest values, ranges checked")
            << QList<QJsonDocument>{progress(PlanId)} << progressLine();
        // Both notifications mark the same plan, and the pass still prints it once.
        QTest::newRow("two changes give one line")
            << QList<QJsonDocument>{progress(PlanId), planNotice(Format::Plan::Update)} << progressLine();
        QTest::newRow("progress of a plan not in the table is dropped")
            << QList<QJsonDocument>{progress(QStringLiteral("{00000000-0000-0000-0000-00000000000a}"))} << "";
        // The plan is printed again, but from zero: adding it throws away the progress received
        // just before.
        QTest::newRow("added again: its progress is dropped")
            << QList<QJsonDocument>{progress(PlanId), planNotice(Format::Plan::Add)} << zeroLine();
        QTest::newRow("updated: its progress stays")
            << QList<QJsonDocument>{progress(PlanId), planNotice(Format::Plan::Update)} << progressLine();
        // Progress marks the plan for printing and the removal then takes it from the table, so
        // the mark must not bring it back.
        QTest::newRow("removed: not printed again although marked")
            << QList<QJsonDocument>{progress(PlanId), planNotice(Format::Plan::Remove)} << "";
        QTest::newRow("not a notification") << QList<QJsonDocument>{QJsonDocument(QJsonArray{1})} << "";
    }

    void passes() {
        QFETCH(QList<QJsonDocument>, notifications);
        QFETCH(QString, second);
        // No service object is given, so the test feeds notifications in by calling
        // onNotification() itself.
        ParseCommand::StatusOutput output(nullptr);
        // A fresh object prints its plans once without any notification. This pass has to come
        // first, or that line would be mixed into the second result.
        QCOMPARE(pass(output), zeroLine());
        for (const QJsonDocument& notification : notifications)
            output.onNotification(notification);
        QCOMPARE(pass(output), second);
        // Without new notifications a third pass stays empty, which proves that the second one
        // cleared its marks.
        QCOMPARE(pass(output), QString());
    }
};

QTEST_GUILESS_MAIN(TestClassicStatus)
#include "tst_classicstatus.moc"
