/*
 * Qt Test program that drives the plan model from outside through four conversions: plan object to
 * XML, XML to object through the factory or fromXml(), and XML to JSON. Its core is a table of
 * single-field changes: the field lists give a setter per row, fieldsOf() joins common and own
 * rows, and readBack() sends the changed plan through XML for comparison with the original object.
 * Further tests feed the factory hand-written or altered XML, look at how passwords are stored,
 * and fix the values a new plan starts with. Small checks of schedule arithmetic and text tables
 * close the run. The tests share no mutable state: each builds its own plans, and only the
 * constants and field lists are common.
 */
#include "TestHome.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanResult.h"
#include "platform/plan/PlanToJson.h"
#include "platform/plan/RestoreFile.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QTimeZone>
#include <QtTest>

#include <functional>

using namespace ZUN::Info::Plan;

namespace {

// One field of a plan set away from its default. Each row of the round-trip table changes one
// field; a field the XML form forgot then reads back as its default and the row fails.
template <typename Plan> struct Field {
    // Row label and failure message. It points at a string literal, so it stays valid when the
    // field is copied out of a temporary list.
    const char* name;
    // Applies the change to the plan it is given. Taking the plan by reference lets the same
    // setter serve a lone round trip and the run that piles all changes onto one plan.
    std::function<void(Plan&)> set;
};

// Local time with 250 milliseconds, so an XML form that stops at whole seconds fails the
// comparison.
const QDateTime LocalMoment(QDate(2024, 3, 5), QTime(14, 7, 33, 250), Qt::LocalTime);
// The last second of a month in UTC: east of Greenwich the local date is already 1 December, so a
// reader that drops the time spec ends up on another day.
const QDateTime UtcMoment(QDate(2023, 11, 30), QTime(23, 59, 59), Qt::UTC);
// The offset is 5 * 3600 + 1800 = 19800 seconds, that is +05:30. The half hour catches a form that
// keeps whole hours only; the same instant in UTC is 02:30:01.
const QDateTime OffsetMoment(QDate(2022, 6, 1), QTime(8, 0, 1), Qt::OffsetFromUTC, 5 * 3600 + 1800);

// What both kinds of file plan have.
QList<Field<Base>> commonFields() {
    // Order matters when checkEveryField() runs all setters on one plan, because a later row
    // overwrites an earlier one on the same field. The name ends up empty there and the specific
    // date ends as OffsetMoment, so the overwritten values are tested only by their own rows. A
    // new row must pick a value that differs from a new plan's, or checkFieldRoundTrip() rejects
    // it.
    return {
        {"id", [](Base& p) { p.setId(QUuid::createUuid()); }},
        {"name with markup and blanks",
         [](Base& p) { p.setName(QStringLiteral("  <Plan> & \"Ünïcode\" 'x'  ")); }},
        {"name of blanks only", [](Base& p) { p.setName(QStringLiteral("   ")); }},
        {"empty name", [](Base& p) { p.setName(QString()); }},
        {"archive format", [](Base& p) { p.setIsArchive(true); }},
        {"storage", [](Base& p) { p.setStorage(QUuid::createUuid()); }},
        {"account id", [](Base& p) { p.setAccountId(QUuid::createUuid()); }},
        {"run missed", [](Base& p) { p.setRunMissedPlan(true); }},
        {"sync before run", [](Base& p) { p.setSyncBeforeRun(true); }},
        {"no consistency check", [](Base& p) { p.setUseConsistencyCheck(false); }},
        {"schedule enabled", [](Base& p) { p.schedule().setEnable(true); }},
        {"schedule once", [](Base& p) { p.schedule().setType(Schedule::Once); }},
        {"specific date local", [](Base& p) { p.schedule().setSpecificDate(LocalMoment); }},
        {"specific date utc", [](Base& p) { p.schedule().setSpecificDate(UtcMoment); }},
        {"specific date offset", [](Base& p) { p.schedule().setSpecificDate(OffsetMoment); }},
        {"frequency", [](Base& p) { p.schedule().setFrequencyType(Schedule::DayOfMonth); }},
        {"daily recurrence", [](Base& p) { p.schedule().setDailyRecurrence(true); }},
        {"occurs at", [](Base& p) { p.schedule().setOccursAt(QTime(23, 30, 15)); }},
        {"occurs every",
         [](Base& p) { p.schedule().setOccursEvery(Schedule::OccursEvery(QTime(22, 0), QTime(6, 0), 30)); }},
        {"occurs every null times", [](Base& p) { p.schedule().setOccursEvery(Schedule::OccursEvery()); }},
        {"week days",
         [](Base& p) {
             // Seven bits, all clear at first. Setting the first and the last one means that a
             // shift by one place in writing or reading loses a day.
             QBitArray days(7);
             days.setBit(0);
             days.setBit(6);
             p.schedule().setWeeklyFrequency(days);
         }},
        {"monthly frequency", [](Base& p) { p.schedule().setMonthlyFrequency(Schedule::Penultimate, 7); }},
        {"day of month", [](Base& p) { p.schedule().setDayOfMonthFrequency(31); }},
        {"month repeat", [](Base& p) { p.schedule().setMonthRepeat(12, QDate(2024, 2, 29)); }},
        {"stop after", [](Base& p) { p.schedule().setStopAfter(3725); }},
        {"notification on", [](Base& p) { p.notification().setType(Notification::On); }},
        {"notification off", [](Base& p) { p.notification().setType(Notification::Off); }},
        {"notification disabled with its kind", [](Base& p) { p.notification().setEnabled(false); }},
        {"subject", [](Base& p) { p.notification().setSubject(QStringLiteral("Report: %1 <done>")); }},
        {"detailed report", [](Base& p) { p.notification().setGenerateDetailedReport(true); }},
    };
}

// Rows for what only a backup plan has. Many booleans are set to false here because a new plan
// starts with them true, as newPlanDefaults() checks. Algorithm 6 has no name in the text table,
// yet its number must survive reading and writing unchanged.
QList<Field<BackupFile>> backupFields() {
    return {
        {"block level", [](BackupFile& p) { p.setUseDifferentialUpload(true); }},
        {"no compression", [](BackupFile& p) { p.setUseCompression(false); }},
        {"plan not saved in cloud", [](BackupFile& p) { p.setSavePlanInCloud(false); }},
        {"transfer acceleration", [](BackupFile& p) { p.storageInfo().setUseS3Accelerated(true); }},
        {"sse", [](BackupFile& p) { p.storageInfo().setUseSSE(true); }},
        {"amazon class",
         [](BackupFile& p) { p.storageInfo().setStorageClassAmazonS3(Backup::StorageInfo::GlacierIR); }},
        {"azure class",
         [](BackupFile& p) { p.storageInfo().setStorageClassAzureBlob(Backup::StorageInfo::Archive); }},
        {"encryption on", [](BackupFile& p) { p.encryption().setEnabled(true); }},
        {"encryption algorithm",
         [](BackupFile& p) { p.encryption().setEncryptionType(Backup::Encyption::TripleDes168); }},
        {"stored algorithm 6",
         [](BackupFile& p) { p.encryption().setEncryptionType(Backup::Encyption::Type(6)); }},
        {"encryption password",
         [](BackupFile& p) { p.encryption().setPassword(QStringLiteral("pa<ss>&wörd ")); }},
        {"encryption hint", [](BackupFile& p) { p.encryption().setHint(QByteArray("my hint").toBase64()); }},
        {"retention custom",
         [](BackupFile& p) { p.retentionPolicy().setType(Backup::RetentionPolicy::CustomPolicy); }},
        {"delete older", [](BackupFile& p) { p.retentionPolicy().setUseDeleteOlder(true); }},
        {"file age",
         [](BackupFile& p) {
             // The age is a number with a unit, and both parts must come back: 24 with another
             // unit would be a different age.
             p.retentionPolicy().setDeleteFileAge(RetentionPolicy::FileAge(24, RetentionPolicy::Year));
         }},
        {"backup date", [](BackupFile& p) { p.retentionPolicy().setUseBackupDate(true); }},
        {"keep last version off", [](BackupFile& p) { p.retentionPolicy().setUseKeepLastVersion(false); }},
        {"keep versions", [](BackupFile& p) { p.retentionPolicy().setUseKeepVersion(true); }},
        {"keep version count", [](BackupFile& p) { p.retentionPolicy().setKeepVersion(17); }},
        {"delete locally", [](BackupFile& p) { p.retentionPolicy().setUseDeleteLocaly(true); }},
        {"delete locally after", [](BackupFile& p) { p.retentionPolicy().setDeleteLocalyAfter(7); }},
        {"pre action", [](BackupFile& p) { p.actions().pre().setEnabled(true); }},
        {"pre program",
         [](BackupFile& p) {
             // The program is one string that holds its own quoting: a quoted path with a blank,
             // then an argument with a blank. Losing a quote or a blank would split the command
             // differently.
             p.actions().pre().setProgram(QStringLiteral("\"/opt/my tools/pre.sh\" -a \"b c\""));
         }},
        {"pre goes on after failure", [](BackupFile& p) { p.actions().pre().setTerminateOnFailure(false); }},
        {"post action", [](BackupFile& p) { p.actions().post().setEnabled(true); }},
        {"post program",
         [](BackupFile& p) { p.actions().post().setProgram(QStringLiteral("\"/bin/true\"")); }},
        {"post on failure", [](BackupFile& p) { p.actions().post().setRunOnBackupFailure(true); }},
        {"full schedule enabled", [](BackupFile& p) { p.forceFullSchedule().setEnable(true); }},
        {"full schedule weekly",
         [](BackupFile& p) {
             // Frequency and days are changed together, on the full backup's schedule instead of
             // the plan's own one.
             p.forceFullSchedule().setFrequencyType(Schedule::Weekly);
             QBitArray days(7);
             // Bit 5 differs from bits 0 and 6, which the common rows set in the main schedule.
             // With all rows applied to one plan, a mix-up of the two schedules therefore shows.
             days.setBit(5);
             p.forceFullSchedule().setWeeklyFrequency(days);
         }},
        {"full schedule time", [](BackupFile& p) { p.forceFullSchedule().setOccursAt(QTime(1, 2, 3)); }},
        {"full schedule stop after", [](BackupFile& p) { p.forceFullSchedule().setStopAfter(7200); }},
        {"diff size condition", [](BackupFile& p) { p.setForceFullDiffSizeConditionEnable(true); }},
        {"diff size percent", [](BackupFile& p) { p.setForceFullDiffSizeCondition(99); }},
        {"items",
         [](BackupFile& p) {
             // The paths cover non-ASCII letters, a path without a leading slash, and characters
             // that XML must escape.
             p.setItems(
                 {QStringLiteral("/home/user"), QStringLiteral("usb1/Фото"), QStringLiteral("/a&b/<c>")});
         }},
        {"exclude items", [](BackupFile& p) { p.setExcludeItems({QStringLiteral("/home/user/.cache")}); }},
        {"skip folders",
         [](BackupFile& p) {
             // The second mask starts with a blank, which must not be trimmed away.
             p.setExcludeFolderList({QStringLiteral("abc*"), QStringLiteral(" xyz*")});
         }},
        {"masks with empty and blank ones",
         [](BackupFile& p) {
             // Empty and blank entries count as entries. A reader that trims text or skips empty
             // elements would return fewer than these four masks, or change the last one.
             p.setFilter({QStringLiteral("*.bak"), QString(), QStringLiteral(" "), QStringLiteral(" *.tmp")});
         }},
        {"filter type", [](BackupFile& p) { p.setFilterType(BackupFile::UseExcludeMask); }},
        {"hidden files kept", [](BackupFile& p) { p.setExcludeSystemAndHidden(false); }},
        {"in-use files", [](BackupFile& p) { p.setSkipInUseFiles(true); }},
        {"empty folders", [](BackupFile& p) { p.setBackupEmptyFolders(true); }},
    };
}

// Rows for what only a restore plan has. Expedited, Standard and Bulk each have a row, and each
// row must change the plan, so a new plan's retrieval type can be none of the three.
QList<Field<RestoreFile>> restoreFields() {
    return {
        {"use encryption", [](RestoreFile& p) { p.setUseEncryption(true); }},
        {"decryption password",
         [](RestoreFile& p) { p.setEncryptionPassword(QStringLiteral("s3cr3t</x>")); }},
        {"transfer acceleration", [](RestoreFile& p) { p.storageInfo().setUseS3Accelerated(true); }},
        {"retrieval expedited",
         [](RestoreFile& p) { p.storageInfo().setType(Restore::StorageInfo::Expedited); }},
        {"retrieval standard",
         [](RestoreFile& p) { p.storageInfo().setType(Restore::StorageInfo::Standard); }},
        {"retrieval bulk", [](RestoreFile& p) { p.storageInfo().setType(Restore::StorageInfo::Bulk); }},
        {"limit restore", [](RestoreFile& p) { p.storageInfo().setLimitRestore(true); }},
        {"peak retrieval rate", [](RestoreFile& p) { p.storageInfo().setPeakRetrievalRateLimit(1048576); }},
        {"delete after success", [](RestoreFile& p) { p.setDeletePlan(Restore::OnSucceeds); }},
        {"point in time type", [](RestoreFile& p) { p.setRestoreType(Restore::PointInTime); }},
        {"point in time utc", [](RestoreFile& p) { p.setPointInTime(UtcMoment); }},
        {"point in time local", [](RestoreFile& p) { p.setPointInTime(LocalMoment); }},
        {"restore point",
         [](RestoreFile& p) {
             // The doubled backslashes are C++ escapes: the stored text has single ones, plus
             // braces, and must come back character for character.
             p.setRestorePoint(
                 QStringLiteral("ZUN_Archive\\{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}\\20240305140733"));
         }},
        {"restore items",
         [](RestoreFile& p) {
             // The second item is the bare root, a path that has no name after the slash.
             p.setRestoreItems({QStringLiteral("/ZUN_SHARES/docs/r.txt"), QStringLiteral("/")});
         }},
        {"to a folder", [](RestoreFile& p) { p.setRestoreToOriginalLocation(false); }},
        {"destination", [](RestoreFile& p) { p.setDestination(QStringLiteral("/srv/restore here")); }},
        {"overwrite", [](RestoreFile& p) { p.setSkipExistingFiles(false); }},
        {"not only new files", [](RestoreFile& p) { p.setOnlyNewFiles(false); }},
        {"deleted files left out", [](RestoreFile& p) { p.setRestoreDeletedFiles(false); }},
    };
}

// Declared without a body, so only the two classes specialised below can be used; another plan
// class would fail to link. The specialisations must stand before the templates that call them.
template <typename Plan> QList<Field<Plan>> fieldsOf();
// Builds the full backup list anew on each call. The order is fixed, so an index taken by the data
// function means the same field when the test looks it up later.
template <> QList<Field<BackupFile>> fieldsOf<BackupFile>() {
    QList<Field<BackupFile>> fields;
    // A setter for Base& can be stored as a setter for BackupFile&, because a derived object binds
    // to a base reference. The compiler does not convert a whole list that way, hence the loop
    // field by field.
    for (const Field<Base>& field : commonFields())
        fields.append({field.name, field.set});
    // Common rows come first and the class's own rows follow, so an own row's index is its
    // position plus the number of common rows.
    return fields + backupFields();
}
// Same joining for restore plans; the common setters are wrapped once more, this time for
// RestoreFile&.
template <> QList<Field<RestoreFile>> fieldsOf<RestoreFile>() {
    QList<Field<RestoreFile>> fields;
    // The common rows run for this class as well, since each class could lose a shared field in
    // its own XML code.
    for (const Field<Base>& field : commonFields())
        fields.append({field.name, field.set});
    return fields + restoreFields();
}

// Writes the plan and lets the factory choose the class, as for a stored file. The caller owns the
// result. Null means that the plan refused to be written, that the factory refused the text, or
// that it made an object of another class; the callers treat all three as a failure.
template <typename Plan> Plan* readBack(const Plan& plan) {
    const QString xml = plan.toXml();
    if (xml.isEmpty())
        return nullptr;
    return dynamic_cast<Plan*>(Factory::create(xml));
}

// Round trip for one row: change one field, write, read, compare. The index must come from the
// list of the same plan class.
template <typename Plan> void checkFieldRoundTrip(int index) {
    // Copied, not referenced: the list is a temporary that is gone after this statement.
    const Field<Plan> field = fieldsOf<Plan>().at(index);
    // The changed plan is a copy of this one, not a second new plan. New plans get different ids,
    // so two of them would be unequal before the setter ran and the check below would prove
    // nothing.
    const Plan original;
    Plan changed(original);
    field.set(changed);
    // A row that sets a field to the value it already has would pass the round trip even if the
    // XML form forgot the field.
    QVERIFY2(changed != original, "the row must change the plan");
    QScopedPointer<Plan> read(readBack(changed));
    QVERIFY(read);
    QVERIFY2(*read == changed, field.name);
}

// Applies all rows to one plan, which shows fields that disturb one another, such as two that
// share an element or two schedules that get swapped. The single rows cannot show this, as the
// rest of the plan is at its defaults there.
template <typename Plan> void checkEveryField() {
    Plan plan;
    for (const Field<Plan>& field : fieldsOf<Plan>())
        field.set(plan);
    // Compared as a whole, so a failure here does not name the field; the rows of fieldRoundTrip()
    // do.
    QScopedPointer<Plan> read(readBack(plan));
    QVERIFY(read);
    QVERIFY(*read == plan);
    // Reading the written form again gives the same plan once more.
    QScopedPointer<Plan> again(readBack(*read));
    QVERIFY(again);
    QVERIFY(*again == plan);
}

// Finds an element by name at any depth. Both no match and several matches give a null element, so
// a caller's isNull() check also guards against a name that turns up twice.
QDomElement onlyElement(const QDomDocument& document, const QString& name) {
    const QDomNodeList nodes = document.elementsByTagName(name);
    return nodes.size() == 1 ? nodes.at(0).toElement() : QDomElement();
}

// Whether a plan read from a stored file holds what the file's missing key meant before new plans
// took the help screens' defaults.
bool storedReading(const Base& plan, const QString& reading) {
    // For a file plan one of these is null. The readings test their pointer first, so asking a
    // restore plan for a backup reading gives false and does not dereference null.
    const auto* backup = dynamic_cast<const BackupFile*>(&plan);
    const auto* restore = dynamic_cast<const RestoreFile*>(&plan);
    // The lambdas refer to the locals above, so the map must not outlive this call. Only the
    // chosen one is run.
    const QMap<QString, std::function<bool()>> readings{
        {QStringLiteral("compression off"), [&] { return backup && !backup->useCompression(); }},
        {QStringLiteral("not saved in cloud"), [&] { return backup && !backup->savePlanInCloud(); }},
        {QStringLiteral("hidden files kept"), [&] { return backup && !backup->excludeSystemAndHidden(); }},
        {QStringLiteral("pre goes on"),
         [&] { return backup && !backup->actions().pre().terminateOnFailure(); }},
        {QStringLiteral("no check"), [&] { return !plan.useConsistencyCheck(); }},
        {QStringLiteral("no report"),
         [&] { return plan.notification().type() == Notification::Off && !plan.notification().isEnabled(); }},
        {QStringLiteral("every file"), [&] { return restore && !restore->onlyNewFiles(); }},
        {QStringLiteral("no deleted files"), [&] { return restore && !restore->restoreDeletedFiles(); }},
        {QStringLiteral("existing skipped"), [&] { return restore && restore->skipExistingFiles(); }},
    };
    // The wording must match a key of the map exactly. For an unknown one value() returns an empty
    // function, and calling that throws std::bad_function_call.
    return readings.value(reading)();
}

} // namespace

// The plan model: one XML form that keeps every field, reads into the class of the plan's kind,
// refuses what is no plan, and never writes a password in clear.
class PlanModelTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the data and test functions, so it has taken effect by the
    // time the data functions build plans.
    void initTestCase() { useTemporaryHome(); }

    // A row carries the kind and an index, plain values a test table can hold, and the test
    // fetches the setter itself from the list.
    void fieldRoundTrip_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("field");
        const QList<Field<BackupFile>> backup = fieldsOf<BackupFile>();
        // The prefix keeps row names apart, since the common fields occur under both kinds.
        for (int i = 0; i < backup.size(); ++i)
            QTest::addRow("backup: %s", backup.at(i).name) << QStringLiteral("backup") << i;
        const QList<Field<RestoreFile>> restore = fieldsOf<RestoreFile>();
        for (int i = 0; i < restore.size(); ++i)
            QTest::addRow("restore: %s", restore.at(i).name) << QStringLiteral("restore") << i;
    }
    // The kind is known only at run time, the plan class at compile time; this branch joins the
    // two.
    void fieldRoundTrip() {
        QFETCH(QString, kind);
        QFETCH(int, field);
        if (kind == QLatin1String("backup"))
            checkFieldRoundTrip<BackupFile>(field);
        else
            checkFieldRoundTrip<RestoreFile>(field);
    }

    void everyFieldAtOnceRoundTrips() {
        // A failing QVERIFY returns only from the helper it stands in, so the restore check still
        // runs after a failed backup check.
        checkEveryField<BackupFile>();
        checkEveryField<RestoreFile>();
    }

    void datesKeepSecondsAndTimeSpec_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("local") << LocalMoment;
        QTest::newRow("utc") << UtcMoment;
        QTest::newRow("offset") << OffsetMoment;
    }
    // The moment goes into two fields of one plan, a restore plan's own date and the schedule's
    // date, so both places are held to the same precision.
    void datesKeepSecondsAndTimeSpec() {
        QFETCH(QDateTime, moment);
        RestoreFile plan;
        plan.setPointInTime(moment);
        plan.schedule().setSpecificDate(moment);
        QScopedPointer<RestoreFile> read(readBack(plan));
        QVERIFY(read);
        for (const QDateTime& value : {read->pointInTime(), read->schedule().specificDate()}) {
            // QDateTime equality compares instants only: 08:00:01 at +05:30 equals 02:30:01 UTC.
            // That is why the time spec and the offset are compared separately below.
            QCOMPARE(value, moment);
            QCOMPARE(value.timeSpec(), moment.timeSpec());
            QCOMPARE(value.offsetFromUtc(), moment.offsetFromUtc());
            QCOMPARE(value.time().second(), moment.time().second());
            QCOMPARE(value.time().msec(), moment.time().msec());
        }
    }

    // Type and subtype together choose the class. Only 0 with 1 and 0 with 2 have a class of their
    // own; other numbers are not refused but give a plain Base, even a pair like 3 and 0.
    void factoryPicksTheClassOfTheKind_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("kind");
        QTest::newRow("file backup") << 0 << 1 << "BackupFile";
        QTest::newRow("file restore") << 0 << 2 << "RestoreFile";
        QTest::newRow("image backup") << 1 << 1 << "Base";
        QTest::newRow("file sync") << 0 << 3 << "Base";
        QTest::newRow("unknown kind") << 3 << 0 << "Base";
    }
    void factoryPicksTheClassOfTheKind() {
        QFETCH(int, type);
        QFETCH(int, subtype);
        QFETCH(QString, kind);
        // Holds the kind and a name only, so this also shows that the other keys may be missing.
        const QString xml = QStringLiteral("<Plan><Type>%1</Type><SubType>%2</SubType><Name>n</Name></Plan>")
                                .arg(type)
                                .arg(subtype);
        QScopedPointer<Base> plan(Factory::create(xml));
        QVERIFY(plan);
        QCOMPARE(plan->type(), type);
        QCOMPARE(plan->subtype(), subtype);
        QCOMPARE(plan->name(), QStringLiteral("n"));
        // Both casts are checked in each row. For the kind Base both must be null, and a backup
        // plan must not pass as a restore plan or the reverse.
        QCOMPARE(dynamic_cast<BackupFile*>(plan.data()) != nullptr, kind == QLatin1String("BackupFile"));
        QCOMPARE(dynamic_cast<RestoreFile*>(plan.data()) != nullptr, kind == QLatin1String("RestoreFile"));
        // A plan of another kind keeps its kind and common fields through the XML form.
        QScopedPointer<Base> read(Factory::create(plan->toXml()));
        QVERIFY(read);
        QVERIFY(*read == *plan);
    }

    void factoryRefusesWhatIsNoPlan_data() {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << QString();
        QTest::newRow("not xml") << QStringLiteral("plan: yes");
        QTest::newRow("cut off") << QStringLiteral("<Plan><Type>0</Type><SubType>1</SubType>");
        // The kind inside is a valid file backup, so the root's name alone must cause the refusal.
        QTest::newRow("other root") << QStringLiteral(
            "<Account><Type>0</Type><SubType>1</SubType></Account>");
        QTest::newRow("no kind") << QStringLiteral("<Plan><Name>x</Name></Plan>");
        QTest::newRow("no subtype") << QStringLiteral("<Plan><Type>0</Type></Plan>");
        // QString::toInt() gives 0 for such text, and 0 is a valid type. The reader must therefore
        // check whether the conversion succeeded, or this would pass as a file backup.
        QTest::newRow("kind not a number")
            << QStringLiteral("<Plan><Type>file</Type><SubType>1</SubType></Plan>");
    }
    void factoryRefusesWhatIsNoPlan() {
        QFETCH(QString, xml);
        // The scoped pointer frees a plan that was returned against expectation; the test wants
        // null.
        QVERIFY(!QScopedPointer<Base>(Factory::create(xml)));
        QDomDocument document;
        // The first three rows are not well-formed XML, so they end at the text overload. The
        // others parse, and must then be refused by the document overload too.
        if (document.setContent(xml))
            QVERIFY(!QScopedPointer<Base>(Factory::create(document)));
        // The JSON form answers the same input with an empty object.
        QVERIFY(PlanToJson::toJson(xml).isEmpty());
    }

    // The factory also takes a parsed document, and must get from it the same plan as from text.
    void factoryReadsADocument() {
        BackupFile plan;
        plan.setItems({QStringLiteral("/srv")});
        QDomDocument document;
        QVERIFY(document.setContent(plan.toXml()));
        QScopedPointer<Base> read(Factory::create(document));
        QVERIFY(read);
        QVERIFY(*read == plan);
    }

    // A backup plan object fed a restore plan's XML must not pass for a backup plan: the start
    // command's force-full check relies on it.
    void backupObjectReadingOtherXmlIsNoBackup_data() {
        QTest::addColumn<QString>("xml");
        RestoreFile restore;
        // The name lets the test see whether fields of the refused plan leaked into the backup
        // object.
        restore.setName(QStringLiteral("r"));
        QTest::newRow("restore plan") << restore.toXml();
        QTest::newRow("not xml") << QStringLiteral("<<<");
        QTest::newRow("no plan") << QStringLiteral("<Account/>");
    }
    void backupObjectReadingOtherXmlIsNoBackup() {
        QFETCH(QString, xml);
        BackupFile plan;
        QVERIFY(!plan.fromXml(xml));
        // A new BackupFile has the backup subtype, so a failed read has to change it. An object
        // left as it was would still look like a backup to a caller that ignores the return value.
        QVERIFY(plan.subtype() != Base::BackupSubType);
        QVERIFY(plan.name() != QLatin1String("r"));
        // Such an object cannot be saved as what it is not.
        QVERIFY(plan.toXml().isEmpty());
    }

    void restoreObjectReadingBackupXmlIsNoRestore() {
        BackupFile backup;
        RestoreFile plan;
        QVERIFY(!plan.fromXml(backup.toXml()));
        // The read reports failure, yet the object takes over the subtype found in the XML, 1
        // instead of 2. This mismatch with its class is what goes with the refusal to write it
        // below.
        QCOMPARE(plan.subtype(), int(Base::BackupSubType));
        QVERIFY(plan.toXml().isEmpty());
    }

    // Such a document would not read back, and the service would lose the plan.
    void textXmlCannotCarryIsNotSaved_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("control character") << QStringLiteral("a\x01b");
        QTest::newRow("escape") << QStringLiteral("\x1b[31m");
    }
    // XML 1.0 cannot hold such characters, not even as character references. toXml() reports this
    // with an empty string, so a caller must check for that before storing the result.
    void textXmlCannotCarryIsNotSaved() {
        QFETCH(QString, name);
        BackupFile plan;
        plan.setName(name);
        QVERIFY(plan.toXml().isEmpty());
        // Tab, line feed and carriage return are allowed, so the name is kept. XML parsers turn a
        // raw carriage return and line feed into a single line feed, so the carriage return would
        // be lost if it were written as it is.
        plan.setName(QStringLiteral("tab\tand\r\nline"));
        QScopedPointer<BackupFile> read(readBack(plan));
        QVERIFY(read);
        QCOMPARE(read->name(), plan.name());
    }

    // The rows hold finished XML, so the test sees a plan only in its stored form.
    void passwordIsPlainElementText_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("password");
        const QString password = QStringLiteral("Very$ecret-1");
        BackupFile backup;
        backup.encryption().setEnabled(true);
        backup.encryption().setPassword(password);
        QTest::newRow("backup") << backup.toXml() << password;
        RestoreFile restore;
        restore.setUseEncryption(true);
        restore.setEncryptionPassword(password);
        QTest::newRow("restore") << restore.toXml() << password;
    }
    void passwordIsPlainElementText() {
        QFETCH(QString, xml);
        QFETCH(QString, password);
        QVERIFY(!xml.isEmpty());
        // Searches the whole text, not just the password's element, so a copy under another key
        // fails as well.
        QVERIFY(!xml.contains(password));
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const QDomElement element = onlyElement(document, QStringLiteral("EncryptionPassword"));
        QVERIFY(!element.isNull());
        // No attributes and a single text child mean that the element is just an opening tag, text
        // and a closing tag, which the exact match below then confirms.
        QVERIFY(element.attributes().isEmpty());
        QCOMPARE(element.childNodes().size(), 1);
        QVERIFY(element.firstChild().isText());
        const QString stored = element.text();
        QVERIFY(!stored.isEmpty());
        // The element sits in the text exactly as written, so cutting the text at the element's
        // name and blanking what lies between the tags removes the password.
        QVERIFY(xml.contains(QStringLiteral("<EncryptionPassword>") + stored +
                             QStringLiteral("</EncryptionPassword>")));
        // The password must come back from the text alone, so the stored form has to be reversible
        // and cannot be a hash.
        QScopedPointer<Base> read(Factory::create(xml));
        QVERIFY(read);
        if (auto* backup = dynamic_cast<BackupFile*>(read.data()))
            QCOMPARE(backup->encryption().password(), password);
        else
            QCOMPARE(dynamic_cast<RestoreFile*>(read.data())->encryptionPassword(), password);
    }

    // Two tests below replace exactly this spelling of the element, so a change to an open and
    // close pair would affect them too.
    void noPasswordIsAnEmptyElement() {
        const QString xml = BackupFile().toXml();
        QVERIFY(xml.contains(QStringLiteral("<EncryptionPassword/>")));
    }

    // A password typed into the file by hand is taken as it stands. The comparison also proves
    // that the replacement matched: without a match the password would read as empty.
    void handWrittenClearPasswordReads() {
        RestoreFile plan;
        QString xml = plan.toXml();
        xml.replace(QStringLiteral("<EncryptionPassword/>"),
                    QStringLiteral("<EncryptionPassword>clear</EncryptionPassword>"));
        QScopedPointer<Base> read(Factory::create(xml));
        QVERIFY(read);
        QCOMPARE(dynamic_cast<RestoreFile*>(read.data())->encryptionPassword(), QStringLiteral("clear"));
    }

    // Unlike the plain word in the test above, text starting with enc1: that cannot be turned back
    // is not handed on as the password itself. The plan still reads, with no password.
    void foreignPasswordReadsAsNone() {
        RestoreFile plan;
        QString xml = plan.toXml();
        xml.replace(
            QStringLiteral("<EncryptionPassword/>"),
            QStringLiteral("<EncryptionPassword>enc1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA</EncryptionPassword>"));
        QScopedPointer<Base> read(Factory::create(xml));
        QVERIFY(read);
        QVERIFY(dynamic_cast<RestoreFile*>(read.data())->encryptionPassword().isEmpty());
    }

    void jsonFormMasksThePasswordAndKeepsTypes() {
        BackupFile plan;
        plan.setName(QStringLiteral("Docs"));
        plan.setItems({QStringLiteral("/a"), QStringLiteral("/b")});
        plan.setUseCompression(true);
        plan.encryption().setPassword(QStringLiteral("hidden"));
        plan.schedule().setStopAfter(60);
        const QJsonObject json = PlanToJson::toJson(plan.toXml());
        // The fallback of -1 is needed because the expected value is 0, which toInt() would also
        // return for a missing key or a value that is no number.
        QCOMPARE(json.value(QStringLiteral("Type")).toInt(-1), 0);
        QCOMPARE(json.value(QStringLiteral("SubType")).toInt(), 1);
        QCOMPARE(json.value(QStringLiteral("Name")).toString(), QStringLiteral("Docs"));
        // Comparing whole values checks the type too: the text "true" would not equal the boolean.
        QCOMPARE(json.value(QStringLiteral("UseCompression")), QJsonValue(true));
        QCOMPARE(json.value(QStringLiteral("Items")).toArray(),
                 QJsonArray({QStringLiteral("/a"), QStringLiteral("/b")}));
        // StopAfter sits inside the nested Schedule object. toInt() gives 0 for a string, so 60
        // proves that it was stored as a number.
        QCOMPARE(json.value(QStringLiteral("Schedule")).toObject().value(QStringLiteral("StopAfter")).toInt(),
                 60);
        const QJsonObject encryption = json.value(QStringLiteral("Encryption")).toObject();
        QCOMPARE(encryption.value(QStringLiteral("EncryptionPassword")).toString(), QStringLiteral("*****"));
        // Looks through the serialised text, in case the password also appears outside the masked
        // key.
        QVERIFY(!QJsonDocument(json).toJson().contains("hidden"));
    }

    void newPlanDefaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("namePrefix");
        QTest::newRow("backup") << "backup" << 1 << "Backup plan ";
        QTest::newRow("restore") << "restore" << 2 << "Restore plan ";
    }
    // Fixes what a plan holds before anything is set. These values are compared with a plan built
    // directly, not read from a file, where a missing key can mean something else.
    void newPlanDefaults() {
        QFETCH(QString, kind);
        QFETCH(int, subtype);
        QFETCH(QString, namePrefix);
        // The casts give both branches of the conditional the common type Base*, without which it
        // would not compile.
        QScopedPointer<Base> plan(kind == QLatin1String("backup") ? static_cast<Base*>(new BackupFile)
                                                                  : static_cast<Base*>(new RestoreFile));
        // Needed only to show that two new plans do not share an id.
        QScopedPointer<Base> other(kind == QLatin1String("backup") ? static_cast<Base*>(new BackupFile)
                                                                   : static_cast<Base*>(new RestoreFile));
        QCOMPARE(plan->type(), 0);
        QCOMPARE(plan->subtype(), subtype);
        QVERIFY(!plan->id().isNull());
        QVERIFY(plan->id() != other->id());
        QVERIFY(plan->name().startsWith(namePrefix));
        // The rest of the name is the creation time: "Backup plan 05.03.2024 14:07:33" leaves
        // "05.03.2024 14:07:33" to parse. A change to the prefix or the date format breaks this
        // check.
        const QDateTime named =
            QDateTime::fromString(plan->name().mid(namePrefix.size()), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        QVERIFY(named.isValid());
        // Allows for the time between creating the plan and this line; the name has whole seconds
        // only.
        QVERIFY(qAbs(named.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(!plan->isArchive());
        QVERIFY(plan->storage().isNull());
        QCOMPARE(plan->schedule().scheduleType(), Schedule::PlanSchedule);
        QCOMPARE(plan->schedule().type(), Schedule::Recurring);
        QVERIFY(!plan->schedule().isStopAfterEnabled());
        QVERIFY(plan->useConsistencyCheck());
        // A new plan reports errors, while a stored file without the Notification element reads as
        // switched off; storedFileWithoutAKeyReadsAsBefore() holds that other side.
        QCOMPARE(plan->notification().type(), Notification::ErrorOnly);
        QVERIFY(plan->notification().isEnabled());
        QVERIFY(!plan->toXml().isEmpty());
        if (auto* backup = dynamic_cast<BackupFile*>(plan.data())) {
            QVERIFY(backup->useCompression());
            QVERIFY(backup->savePlanInCloud());
            QVERIFY(backup->excludeSystemAndHidden());
            QVERIFY(backup->actions().pre().terminateOnFailure());
            // The second schedule must know its role from the start, as
            // scheduleRolesSurviveTheXmlForm() expects it again after reading.
            QCOMPARE(backup->forceFullSchedule().scheduleType(), Schedule::ForceFullSchedule);
            QCOMPARE(backup->forceFullSchedule().type(), Schedule::Recurring);
            QVERIFY(!backup->encryption().isEnabled());
            QVERIFY(backup->encryption().password().isEmpty());
            QVERIFY(backup->items().isEmpty());
            QVERIFY(backup->excludeItems().isEmpty());
            QVERIFY(backup->filter().isEmpty());
        } else {
            auto* restore = dynamic_cast<RestoreFile*>(plan.data());
            QVERIFY(restore);
            QCOMPARE(restore->deletePlan(), Restore::Never);
            QCOMPARE(restore->restoreType(), Restore::LatestVersion);
            QVERIFY(restore->restoreItems().isEmpty());
            QVERIFY(restore->encryptionPassword().isEmpty());
            QVERIFY(restore->skipExistingFiles());
            QVERIFY(restore->onlyNewFiles());
            QVERIFY(restore->restoreDeletedFiles());
        }
    }

    // A new plan starts from the defaults the help screens name, but a stored file that lacks a
    // key (an older or hand-made one) must go on meaning what it always meant.
    void storedFileWithoutAKeyReadsAsBefore_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reading");
        QTest::newRow("compression") << "backup"
                                     << "UseCompression"
                                     << "compression off";
        QTest::newRow("save plan in cloud") << "backup"
                                            << "SavePlanInCloud"
                                            << "not saved in cloud";
        QTest::newRow("hidden files") << "backup"
                                      << "ExcludeSystemAndHidden"
                                      << "hidden files kept";
        QTest::newRow("pre terminate") << "backup"
                                       << "TerminateOnFailure"
                                       << "pre goes on";
        QTest::newRow("consistency check") << "backup"
                                           << "UseConsistencyCheck"
                                           << "no check";
        // This key is a whole section, so its child elements go with it and the reading covers
        // both the type and the enabled flag.
        QTest::newRow("notification") << "backup"
                                      << "Notification"
                                      << "no report";
        QTest::newRow("only new files") << "restore"
                                        << "OnlyNewFiles"
                                        << "every file";
        QTest::newRow("deleted files") << "restore"
                                       << "RestoreDeletedFiles"
                                       << "no deleted files";
        // Here the missing key and a new plan agree, since both skip existing files; in the other
        // rows they differ.
        QTest::newRow("skip existing") << "restore"
                                       << "SkipExistingFiles"
                                       << "existing skipped";
    }
    // Makes the older file from a new plan's XML by cutting out one element, so all other keys
    // keep the defaults and only the missing one can cause the reading.
    void storedFileWithoutAKeyReadsAsBefore() {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, reading);
        const bool backup = kind == QLatin1String("backup");
        const QString xml = backup ? BackupFile().toXml() : RestoreFile().toXml();
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const QDomElement element = onlyElement(document, key);
        // Also fails when the key occurs more than once, since removing one of several would leave
        // the key in the file.
        QVERIFY2(!element.isNull(), qPrintable(key));
        // Removed through its parent because a key may sit in a nested section and not directly
        // under the root.
        element.parentNode().removeChild(element);
        QScopedPointer<Base> plan(Factory::create(document.toString()));
        QVERIFY(plan);
        QCOMPARE(storedReading(*plan, reading), true);
    }

    // The two schedules get different times, 1:00 and 2:00, so that a swap, or one overwriting the
    // other, shows.
    void scheduleRolesSurviveTheXmlForm() {
        BackupFile plan;
        plan.schedule().setOccursAt(QTime(1, 0));
        plan.forceFullSchedule().setOccursAt(QTime(2, 0));
        QScopedPointer<BackupFile> read(readBack(plan));
        QVERIFY(read);
        QCOMPARE(read->schedule().scheduleType(), Schedule::PlanSchedule);
        QCOMPARE(read->forceFullSchedule().scheduleType(), Schedule::ForceFullSchedule);
        QCOMPARE(read->schedule().occursAt(), QTime(1, 0));
        QCOMPARE(read->forceFullSchedule().occursAt(), QTime(2, 0));
    }

    void stopAfterViews_data() {
        QTest::addColumn<quint64>("seconds");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<quint64>("hours");
        QTest::addColumn<quint64>("minutes");
        // The casts make each value match its column's type exactly, which Qt Test demands when a
        // row is filled.
        QTest::newRow("no limit") << quint64(0) << false << quint64(0) << quint64(0);
        // The limit is on although both views show 0, so whether it is enabled must come from the
        // seconds and not from the hours and minutes.
        QTest::newRow("under a minute") << quint64(59) << true << quint64(0) << quint64(0);
        QTest::newRow("1:30") << quint64(5400) << true << quint64(1) << quint64(30);
        // 3725 is 3600 + 120 + 5, so the views give 1 hour and 2 minutes and drop the 5 seconds.
        QTest::newRow("odd seconds") << quint64(3725) << true << quint64(1) << quint64(2);
        QTest::newRow("99:59") << quint64(99 * 3600 + 59 * 60) << true << quint64(99) << quint64(59);
    }
    void stopAfterViews() {
        QFETCH(quint64, seconds);
        QFETCH(bool, enabled);
        QFETCH(quint64, hours);
        QFETCH(quint64, minutes);
        Schedule schedule;
        schedule.setStopAfter(seconds);
        QCOMPARE(schedule.isStopAfterEnabled(), enabled);
        QCOMPARE(schedule.stopAfterHours(), hours);
        QCOMPARE(schedule.stopAfterMinutes(), minutes);
    }

    // A null time is not midnight: QTime(0, 0) is valid. The field row with null times depends on
    // this difference surviving in the XML form.
    void defaultOccursEveryHasNullTimes() {
        const Schedule::OccursEvery window;
        QVERIFY(window.from.isNull());
        QVERIFY(window.till.isNull());
    }

    // Upper and lower case make no difference, but the spelling does: "standard-ia" with a hyphen
    // is unknown. Unknown and empty words give 0, so a caller can tell them from a class.
    void amazonClassFromWord_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("storageClass");
        QTest::newRow("standard") << "standard" << 1;
        QTest::newRow("STANDARD") << "STANDARD" << 1;
        QTest::newRow("glacier") << "glacier" << 3;
        QTest::newRow("standardIA") << "standardIA" << 4;
        QTest::newRow("oneZoneIA") << "oneZoneIA" << 5;
        QTest::newRow("intelligent") << "intelligent" << 6;
        QTest::newRow("deepArchive") << "deepArchive" << 7;
        QTest::newRow("glacierir") << "glacierir" << 8;
        QTest::newRow("standard-ia") << "standard-ia" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void amazonClassFromWord() {
        QFETCH(QString, word);
        QFETCH(int, storageClass);
        QCOMPARE(int(Backup::StorageInfo::AmazonS3StorageClassFromString(word)), storageClass);
    }

    void textTablesNameEveryValue() {
        // The list leaves out 0 and 2, so this test says nothing about their text.
        for (int c : {1, 3, 4, 5, 6, 7, 8})
            QVERIFY(Backup::StorageInfo::AmazonS3StorageClass2String(
                        Backup::StorageInfo::AmazonS3StorageClass(c)) != QLatin1String("Unknown"));
        for (int t = 0; t <= 5; ++t)
            QVERIFY(Backup::Encyption::encryprtionAlgorithmToString(Backup::Encyption::Type(t)) !=
                    QLatin1String("Unknown"));
        // An algorithm outside 0 to 5 gets a fallback text, while its number is still kept by the
        // XML form, as the row "stored algorithm 6" checks.
        QCOMPARE(Backup::Encyption::encryprtionAlgorithmToString(Backup::Encyption::Type(6)),
                 QStringLiteral("Unknown"));
        // A set drops duplicates, so six entries prove that the six week numbers have six
        // different texts.
        QSet<QString> weeks;
        for (int w = 0; w <= 5; ++w)
            weeks.insert(Schedule::WeekNumberString(Schedule::WeekNumber(w)));
        QCOMPARE(weeks.size(), 6);
        QVERIFY(Restore::RestoretTypeString(Restore::LatestVersion) !=
                Restore::RestoretTypeString(Restore::PointInTime));
    }

    // A result made without a value and one made from 0 both show as unknown, each checked through
    // a different text method. The last check makes sure that a success does not fall into the
    // same text.
    void neverRunPlanResultIsUnknown() {
        QCOMPARE(PlanResult().toString(), QStringLiteral("Unknown"));
        QCOMPARE(PlanResult(0).displayName(), QStringLiteral("Unknown"));
        QVERIFY(PlanResult(PlanResult::Success).toString() != QLatin1String("Unknown"));
    }
};

// Runs with a core application only, so no display is needed. The include that follows brings in
// the moc output, which a Q_OBJECT class defined in a source file requires.
QTEST_GUILESS_MAIN(PlanModelTest)
#include "tst_planmodel.moc"
