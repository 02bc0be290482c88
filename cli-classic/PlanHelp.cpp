/*
 * Builds the help screens of the plan create and edit commands. A PlanHelpOffer, filled from the
 * mode and the branding, decides which optional lines appear and which defaults are marked. A
 * screen joins its usage text, its option lines and its examples; the option lines gather in one
 * OptionLines object that the helpers fill in turn, so the order of the calls is the order on the
 * screen. Usage and option lines are written separately, so an option that depends on the offer
 * needs the same condition in both.
 */
#include "cli-classic/PlanHelp.h"

#include "cli-classic/plan/PlanOptions.h"
#include "definitions/Branding.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"
#include "platform/plan/BackupStorageInfo.h"

#include <QStringList>

#include <initializer_list>

namespace Outputs {

namespace {

using ZUN::Info::Plan::BackupStorageInfo;

namespace Words = ParseCommand::BackupPlan;
namespace PreAction = ParseCommand::BackupPlan::Actions::PreAction;
namespace PostAction = ParseCommand::BackupPlan::Actions::PostAction;

// The longest option spelled out in the backup tables, -recurrencePeriodFull, has 21 characters,
// so this width leaves it one blank before its description. A longer option needs a larger width.
constexpr int BackupOptionWidth = 22;
// The longest restore option, -recurrencePeriod, has 17 characters and keeps two blanks.
constexpr int RestoreOptionWidth = 19;

// Collects the option lines of one screen: a tab, the option padded to the screen's width and
// its description.
class OptionLines {
public:
    explicit OptionLines(int width)
        : m_width(width) {}

    // One option line of a table: the option and its description.
    struct Line {
        // The tables fill this both from plain literals and from the option words that the plan
        // options define, and either becomes a QString here.
        QString option;
        QString description;
    };

    // leftJustified pads but does not cut, so an option that reaches the width runs straight into
    // its description. At width 22, -ep gets 19 blanks and -useBlockLevelBackup gets 2, and both
    // descriptions start in the same column.
    void add(const QString& option, const QString& description) {
        m_text += QLatin1Char('\t') + option.leftJustified(m_width) + description + QLatin1Char('\n');
    }
    // The lines of the table in its order.
    void add(std::initializer_list<Line> table) {
        for (const Line& line : table)
            add(line.option, line.description);
    }
    // A line of its own below the option before it.
    void continuation(const QString& text) { m_text += text + QLatin1Char('\n'); }
    // The macros a notification subject may hold, below the -subject line.
    void subjectMacros() {
        // These lines are not padded to the width; the tabs in the text make the indent, one for
        // the heading and two for the names.
        continuation(QStringLiteral("\t   Available macroses:"));
        continuation(QStringLiteral("\t\t%COMPUTER_NAME%"));
        continuation(QStringLiteral("\t\t%RESULT%"));
        continuation(QStringLiteral("\t\t%PLAN_NAME%"));
    }
    QString text() const { return m_text; }

private:
    int m_width;
    QString m_text;
};

// The order of the two words is fixed and only the mark moves. The first text ends with a blank
// and the second does not, which matters to a caller that appends more text.
QString yesNo(bool yesIsDefault) {
    return yesIsDefault ? QStringLiteral("yes(default), no ") : QStringLiteral("yes, no(default)");
}

// The storage classes in the order the help lists them, the default one marked.
QString storageClasses(const QString& defaultClass) {
    // Pairs the word shown in the help with its enum value, so that the default is matched by
    // value and not by spelling. Each value stands here once, so at most one name gets the mark.
    const QList<QPair<QString, BackupStorageInfo::AmazonS3StorageClass>> classes{
        {QStringLiteral("standard"), BackupStorageInfo::Standard},
        {QStringLiteral("standardIA"), BackupStorageInfo::StandardIA},
        {QStringLiteral("oneZoneIA"), BackupStorageInfo::OneZoneIA},
        {QStringLiteral("glacier"), BackupStorageInfo::Glacier},
        {QStringLiteral("intelligent"), BackupStorageInfo::Intelligent},
        {QStringLiteral("deepArchive"), BackupStorageInfo::DeepArchive},
        {QStringLiteral("glacierir"), BackupStorageInfo::GlacierIR},
    };
    // The branding gives the default as text, and the conversion decides what an unknown text
    // becomes. A result that is not in the list above leaves all names unmarked.
    const BackupStorageInfo::AmazonS3StorageClass marked =
        BackupStorageInfo::AmazonS3StorageClassFromString(defaultClass);
    QStringList names;
    for (const auto& storageClass : classes)
        names.append(storageClass.first +
                     (storageClass.second == marked ? QStringLiteral("(default)") : QString()));
    // The markers and the indexes are tied to the seven entries above: a class added there does
    // not show until it has a marker and an argument here, and a removed one makes the last index
    // run past the list. With Glacier as the default the text reads "standard, standardIA,
    // oneZoneIA, glacier(default), intelligent, deepArchive, glacierir".
    return QStringLiteral("%1, %2, %3, %4, %5, %6, %7")
        .arg(names.at(0), names.at(1), names.at(2), names.at(3), names.at(4), names.at(5), names.at(6));
}

// Usage part for one action, shared by the pre-backup and the post-backup action. All parameters
// are strings, so the compiler does not notice a swapped pair. The blank at the end separates it
// from what follows.
QString actionUsage(const QString& enable, const QString& path, const QString& onFail) {
    return QStringLiteral("[%1 <yes | no>] [%2 path] [%3 <yes | no>] ").arg(enable, path, onFail);
}

// Joins the usage from fixed parts and from parts that depend on the offer. Each optional part
// brings its own trailing blank, so leaving one out leaves no double gap. The conditions repeat
// those of backupStorageLines and backupSourceLines and have to change together with them.
QString backupUsage(const PlanHelpOffer& offer, bool edit) {
    QString usage =
        edit ? QStringLiteral("editBackupPlan -n oldPlanName -nn NewPlanName -a <accountName | accountID> ")
             : QStringLiteral("addBackupPlan -n planName -a <accountName | accountID> ");
    if (offer.storageClassVisible)
        usage += QStringLiteral("[-amazonStorageClass class] ");
    if (offer.sseVisible)
        usage += QStringLiteral("[-sse <yes | no>] ");
    if (offer.accelerationVisible)
        usage += QStringLiteral("[-sta <yes | no>] ");
    usage +=
        QStringLiteral("[-azureBlobTier tier] -sy [yes|no] -f <pathToFile | pathToDir> -ef <pathToFile | "
                       "pathToDir> [-es <yes | no>] [-sp <yes, no>] [-useBlockLevelBackup <yes, no>]");
    if (offer.compressionVisible)
        usage += QStringLiteral("[-c <yes | no>] ");
    // The folder filter word comes from the same constant as its option line, so both show one
    // spelling. The file mask options beside it are literals and have to be kept equal by hand.
    usage += QStringLiteral("[-ifm Filters | -efm Filters] [%1 filters] ").arg(Words::SkipFolders);
    // One flag covers the algorithm and the password, here and in the option lines.
    if (offer.encryptionVisible)
        usage += QStringLiteral("[-ea <AES_128 | AES_192 | AES_256 | no > -ep password] ");
    usage += QStringLiteral(
        "[-bef <yes | no>] [-purge delete_after_time -purgeBy <modifiedDate | backupDate> -keepLastVersion "
        "<yes | "
        "no> -keep keep_versions_number] [-dl <yes -dld delete_locally_deleted_delay | no >] [-en <yes | "
        "no>] "
        "[[[-every [day, week, month, dayofmonth] <-workTime xx:xx-xx:xx -recurrencePeriod period | -at "
        "timeOfDay>] [-day [1..31]] [-weekday list ofWeekDays] [-weeknumber weeknumber] ] | -at "
        "onceDateTime] "
        "[-repeateEvery NumOfMonthes -repeatFrom FromDate] [-forceStop <no, \"hh:mm\">] [-runMissed <yes, "
        "no>] ");
    usage +=
        QStringLiteral("[-notification [errorOnly | on | off]] [-subject Subject] [-detailedReport <yes | "
                       "no>] ");
    usage += QStringLiteral(
        "[-enFull <yes | no>] [ [-everyFull [day, week, month, dayofmonth] <-workTimeFull xx:xx-xx:xx "
        "-recurrencePeriodFull period | -atFull timeOfDay>] [-dayFull [1..31]] [-weekdayFull listofWeekDays] "
        "[-weeknumberFull weeknumber] ] [-repeateEveryFull NumOfMonthes -repeatFromFull FromDate] "
        "[-forceStopFull <no, \"hh:mm\" minutes>]");
    // The third word means opposite things for the two actions: for the first, whether a failed
    // action stops the plan; for the second, whether the action runs even when the backup failed.
    usage += actionUsage(PreAction::Enable, PreAction::Path, PreAction::ExitOnFail);
    usage += actionUsage(PostAction::Enable, PostAction::Path, PostAction::RunOnFail);
    // Two line breaks leave a blank line between the usage and the first option line.
    return usage + QStringLiteral("\n\n");
}

// The schedule lines that the backup and the restore screen word alike.
void commonScheduleLines(OptionLines& lines) {
    // A change of wording here reaches both screens. The -at line is not part of this table
    // because the two screens describe it differently; each caller adds its own right after this
    // call. The options of the full backup schedule have separate texts in
    // backupFullScheduleLines.
    lines.add({
        {"-en", "Enable schedule. Possible values: yes, no(default)"},
        {"-every", "Specify recurring type. Possible values: day, week, month, dayofmonth"},
        {"-workTime",
         "Time when plan working, format xx:xx-xx:xx Example 1: 12:32-17:00, Example 2: 23:00-04:00; may be "
         "used for each recurring schedule, used only with -recurrencePeriod and without -at"},
        {"-recurrencePeriod", "Specify recurrence period in minutes"},
    });
}

// Second half of the shared schedule lines, apart from commonScheduleLines so that each caller can
// put its -at line between the two.
void weekLines(OptionLines& lines) {
    lines.add({
        {"-day", "Specify day for 'dayofmonth' schedule (1..31)"},
        {"-weekday", "Specify day(s) of week for weekly schedule. Example: \"su, mo, tu, we, th, fr, sa\". "
                     "Or specify day of week for monthly schedule"},
        {"-weeknumber",
         "Specify number of week. Possible values: First, Second, Third, Fourth, Penultimate, Last"},
    });
}

// When editing, -n finds the existing plan and -nn gives its new name; when creating, -n is the
// name of the plan to be made and -nn is not listed. Both screens call this first, which matches
// the start of their usage texts.
void planNameLines(OptionLines& lines, bool edit) {
    if (edit) {
        lines.add(QStringLiteral("-n"), QStringLiteral("Old plan name"));
        lines.add(QStringLiteral("-nn"), QStringLiteral("New plan name"));
    } else {
        lines.add(QStringLiteral("-n"), QStringLiteral("Plan name"));
    }
    lines.add(QStringLiteral("-a"), QStringLiteral("AccountID or AccountName"));
}

// Shared by both screens, and adds nothing when the offer hides the option. The default is marked
// from the offer, so the text differs between providers.
void accelerationLine(OptionLines& lines, const PlanHelpOffer& offer) {
    if (offer.accelerationVisible)
        lines.add(QStringLiteral("-sta"),
                  QStringLiteral("Use Amazon S3 Transfer Acceleration. Possible values: ") +
                      yesNo(offer.accelerationDefault));
}

// The storage class, SSE and acceleration lines each hang on a flag of their own, so any mix of
// them can show. The -azureBlobTier line has no flag and stays even when all three are hidden,
// just as in the usage text.
void backupStorageLines(OptionLines& lines, const PlanHelpOffer& offer) {
    if (offer.storageClassVisible)
        lines.add(QStringLiteral("-amazonStorageClass"),
                  QStringLiteral("Specify Amazon S3 Storage Class. Possible values: %1.")
                      .arg(storageClasses(offer.storageClassDefault)));
    if (offer.sseVisible)
        lines.add(QStringLiteral("-sse"),
                  QStringLiteral("Use SSE. Possible values: ") + yesNo(offer.sseDefault));
    accelerationLine(lines, offer);
    lines.add(
        QStringLiteral("-azureBlobTier"),
        QStringLiteral("Specify Microsoft Azure Blob Storage tier. Possible values: hot(default), cool, "
                       "archive"));
}

// Lists what goes into the backup and how it is stored. A table can hold fixed lines only, so each
// conditional line is added between two tables, at the place where it is to appear.
void backupSourceLines(OptionLines& lines, const PlanHelpOffer& offer, bool edit) {
    lines.add({
        {"-sy", "Sync before run. Possible values: yes, no(default)"},
        {"-f", "Backup file or directory"},
        {"-ef", "Exclude file or directory from Backup"},
        {"-es", "Exclude system and hidden files. Possible values: yes(default), no"},
        {"-sp", "Save backup plan configuration to the backup storage. Possible values: yes(default), no "},
        {"-useBlockLevelBackup", "Use block level backup. Possible values: yes, no(default) "},
    });
    if (offer.encryptionVisible) {
        lines.add(QStringLiteral("-ea"),
                  QStringLiteral("Encryption algorithm. Possible values: AES_128, AES_192, AES_256, no"));
        lines.add(QStringLiteral("-ep"), QStringLiteral("Encryption password"));
    }
    // The option word of the folder filter comes from the constant, but the example inside its
    // description spells it out, so a renamed option needs that text changed as well.
    lines.add({
        {"-bef", "Backup empty folders. Possible values: yes, no(default)"},
        {"-ifm", "Include files by mask. Example: -ifm \"*.doc, *.xls\""},
        {"-efm", "Exclude files by mask. Example: -efm \"*.bak, *.tmp\""},
        {Words::SkipFolders, "Exclude directories by mask. 4 possible filters: \"abcd*\", \"*abcd*\", "
                             "\"*abcd\", \"abcd\". Example: -skipFolders \"abc*;xyz*\""},
    });
    // Words the pair itself instead of calling yesNo, whose text for a yes default ends with a
    // blank.
    if (offer.compressionVisible)
        lines.add(QStringLiteral("-c"),
                  QStringLiteral("Compress files. Possible values: %1")
                      .arg(offer.compressionDefault ? QStringLiteral("yes(default), no")
                                                    : QStringLiteral("yes, no(default)")));
    // Only the edit screen offers this line; the screen for a new plan ends its source part with
    // the line before.
    if (edit)
        lines.add(QStringLiteral("-rd"),
                  QStringLiteral("Use default retention policy. Possible values: yes, no(default)"));
}

// Depends on neither the offer nor the edit flag. The lines stand side by side, while the usage
// text shows which belong together: -purgeBy goes with -purge, and -dld goes with -dl yes.
void backupRetentionLines(OptionLines& lines) {
    lines.add({
        {"-purge", "Purge versions that are older than period (except latest version). Possible values: no, "
                   "1d(day), 1w(week), 1m(month)"},
        {"-purgeBy", "Specify date type for purging. Possible values: modifiedDate(default), backupDate"},
        {"-keepLastVersion", "Always keep the last version. Possible values: yes, no "},
        {"-keep", "Keep limited number of versions. Possible values: all(default), number"},
        {"-dl", "Delete locally deleted files from storage. Possible values: yes, no"},
        {"-dld", "Delete locally deleted files delay. Possible values: number of days"},
    });
}

// Keeps the order of the restore screen: recurring options, -at, week options, then repetition and
// notification. The texts of the last group are separate there, so an edit here does not reach
// restoreScheduleLines.
void backupScheduleLines(OptionLines& lines) {
    commonScheduleLines(lines);
    // One option takes two forms. A date with a time, such as "16.02.2015 12:32", describes a
    // single run, while a time alone, such as "12:32", goes with a recurring schedule chosen by
    // -every.
    lines.add(
        QStringLiteral("-at"),
        QStringLiteral("Specify datetime or time of schedule, format \"dd.mm.yyyy hh::mm\" or \"hh:mm\". "
                       "Example: \"16.02.2015 12:32\" or \"12:32\" for each recurring schedule"));
    weekLines(lines);
    lines.add({
        {"-repeatEvery", "Specify repeat period for Week/Month/DayOfMonth recurrence schedule type"},
        {"-repeatFrom",
         "Specify start date for -repeatEvery for Week/Month/DayOfMonth recurrence schedule type"},
        {"-forceStop", "Stop plan if it executes for more than \"hh:mm\" (hours : minutes). Possible values: "
                       "no(default), \"hh:mm\""},
        {"-runMissed",
         "Run missed scheduled plan immediately upon boot-up. Possible values: yes, no(default)"},
        {"-notification", "Specify to receive notification email: when backup fails \"errorOnly\" (default), "
                          "in any case \"on\" or not receive at all \"off\" "},
        {"-subject", "Specify subject of notification email. "},
    });
    // Has to come right after the table that ends with -subject. The macro lines name no option,
    // so the reader takes them as part of the line above; an entry put after -subject would seem
    // to own them.
    lines.subjectMacros();
    // Stands outside the table because the macro lines have to come between it and -subject.
    lines.add(
        QStringLiteral("-detailedReport"),
        QStringLiteral("Specify to generate detailed report(for file backup plans only): Possible values: "
                       "yes, no(default) "));
}

// Describes the second schedule, the one for full backups, whose options carry the suffix Full.
// The texts are written out here instead of being derived from the plain options, so a change to
// commonScheduleLines or weekLines has to be repeated by hand. The restore screen has no such
// part.
void backupFullScheduleLines(OptionLines& lines) {
    lines.add({
        {"-enFull", "Enable schedule full backup. Possible values: yes, no(default)"},
        {"-everyFull",
         "Specify recurring type of schedule full backup. Possible values: day, week, month, dayofmonth"},
        {"-workTimeFull", "Time when plan working, format xx:xx-xx:xx Example 1: 12:32-17:00, Example 2: "
                          "23:00-04:00; may be used for each recurring schedule full backup, used only with "
                          "-recurrencePeriodFull and without -atFull"},
        {"-recurrencePeriodFull", "Specify recurrence period in minutes of schedule full backup"},
        {"-atFull", "Specify datetime or time of schedule full backup, format \"hh::mm\". Example: \"12:32\" "
                    "for each recurring schedule"},
        {"-dayFull", "Specify day for 'dayofmonth' schedule full backup (1..31)"},
        {"-weekdayFull", "Specify day(s) of week for weekly schedule full backup. Example: \"su, mo, tu, we, "
                         "th, fr, sa\". Or specify day of week for monthly schedule"},
        {"-weeknumberFull", "Specify number of week for schedule full backup. Possible values: First, "
                            "Second, Third, Fourth, Penultimate, Last"},
        {"-repeatEveryFull",
         "Specify repeat period for Week/Month/DayOfMonth recurrence schedule full backup type"},
        {"-repeatFromFull", "Specify start date for -repeatEvery for Week/Month/DayOfMonth recurrence "
                            "schedule full backup type"},
        {"-forceStopFull",
         "Stop plan if it runs for \"hh:mm\" minutes. Possible values: no(default), \"hh:mm\" minutes"},
    });
}

// Uses the same constants as the usage text, in the same order: enable, path, behaviour on
// failure. The stated defaults differ: a failed pre-backup action stops the plan unless told
// otherwise, while the post-backup action runs regardless of the result only on request.
void backupActionLines(OptionLines& lines) {
    lines.add({
        {PreAction::Enable,
         "Specify to run a custom program before the plan execution. Possible values: yes, no(default) "},
        {PreAction::Path, "Specify path to the pre-backup action file and arguments. Special characters must "
                          "be escaped - see example"},
        {PreAction::ExitOnFail,
         "Specify to stop backup plan if pre-backup action failed. Possible values: yes(default), no "},
        {PostAction::Enable,
         "Specify to run a custom program after the plan finish. Possible values: yes, no(default) "},
        {PostAction::Path, "Specify path to the post-backup action file and arguments. Special characters "
                           "must be escaped - see example"},
        {PostAction::RunOnFail, "Specify to execute post-backup action in any case (regardless the backup "
                                "result). Possible values: yes, no(default) "},
    });
}

// Fixed text that looks at neither the offer nor the edit flag, so both screens show the same two
// examples, one for each command.
QString backupExamples() {
    // The second example nests its quotes on purpose: the shell removes the single quotes and
    // passes the whole value as one argument, and the double quotes inside survive to hold
    // together the path with a blank and the argument of several words. In the C++ literal the
    // inner ones are escaped once more.
    return QStringLiteral(
        "\nExamples:\n1. Backup all files from \"/home/NAME/Documents/\" directory and exclude "
        "\"/home/NAME/Documents/books/\" directory with compression, every work day at 23:00:\n "
        "zunCommandLine "
        "addBackupPlan -n \"Backup my docs\" -a myaccount -f /home/NAME/Documents/ -ef "
        "/home/NAME/Documents/books/ "
        "-c yes -every week -at \"23:00\" -weekday \"mo, tu, we, th, fr\"\n"
        "\n2. Run the script \"/path/to the/script.sh\" before the backup plan, continue backup even if the "
        "script "
        "fails\n zunCommandLine editBackupPlan -n 'Backup my docs' -preAction yes -preActionPath '\"/path/to "
        "the/script.sh\" \"multiple word argument\" singleWordArgument' -PreActionExitOnFail no\n");
}

// The edit flag changes the command word and the name options; the rest is the same for both
// commands. The acceleration and Glacier conditions have to match those in accelerationLine and
// restoreSourceLines.
QString restoreUsage(const PlanHelpOffer& offer, bool edit) {
    QString usage = edit ? QStringLiteral("editRestorePlan ") : QStringLiteral("addRestorePlan ");
    usage += edit ? QStringLiteral("-n oldPlanName -nn newPlanName ") : QStringLiteral("-n planName ");
    usage += QStringLiteral(
        "a <accountName | accountID> -sy [yes|no] -rt [LatestVersion|[PointInTime -pointintime "
        "date]] <-f file/dir/shareName> <-vol file/dir> [-ep password] ");
    if (offer.accelerationVisible)
        usage += QStringLiteral("[-sta <yes | no>] ");
    if (offer.standalone)
        usage += QStringLiteral("[-grt GlacierRestoreType ] ");
    usage += QStringLiteral(
        "[-se yes|no] [-ol yes|[no -de location] [-on yes|no] -en [yes|no] [[[-every [day, week, month, "
        "dayofmonth] <-workTime xx:xx-xx:xx -recurrencePeriod period | -at timeOfDay>] [-day [1..31]] "
        "[-weekday "
        "list OfWeekDays] [-weeknumber weeknumber] ] | -at onceDateTime] ] [-repeateEvery NumOfMonthes "
        "-repeatFrom "
        "FromDate] ");
    usage += QStringLiteral("[-notification [errorOnly | on | off]] [-subject Subject] ");
    // A single line break, so the option lines follow directly, without the blank line of the
    // backup screen.
    return usage + QStringLiteral("\n");
}

// Lists what is restored, from which point in time and to which place. The lines are split into
// two tables so that the conditional -sta and -grt can stand between them, after -f.
void restoreSourceLines(OptionLines& lines, const PlanHelpOffer& offer) {
    lines.add({
        {"-sy", "Sync before run. Possible values: yes, no(default)"},
        {"-rt", "Restore type LastVersion(default)|PointInTime, if PointInTime must be specified time point, "
                "Example: -rt PointInTime -pointintime \"16.02.2015 12:32\" "},
    });
    // Belongs to the -rt line above and has to follow it directly. It bypasses the padding, so its
    // own tabs set it in.
    lines.continuation(
        QStringLiteral("\t\t -pointintime \"16.02.2015 12:32\", to be used with -rt PointInTime "));
    lines.add(QStringLiteral("-f"), QStringLiteral("Restore file or directory"));
    accelerationLine(lines, offer);
    // This option follows the program's mode, not a branding flag as the other conditional lines
    // do.
    if (offer.standalone)
        lines.add(QStringLiteral("-grt"),
                  QStringLiteral(
                      "Glacier restore type. Possible values: Expedited, Standard, Bulk, Skip(default)"));
    // Some of these depend on each other: -de counts only together with -ol no, and -PointInTime
    // supplies the date for the restore type of that name.
    lines.add({
        {"-vol", "Restore file or directory from USB flash drive"},
        {"-ep", "Encryption password"},
        {"-PointInTime", "date"},
        {"-se", "Skip existing files. Possible values: yes(default), no"},
        {"-ol", "Restore to original location. Possible values: yes, no"},
        {"-de", "Restore destination, used only with -ol = no"},
        {"-on", "Restore only new files. Possible values: yes(default), no"},
    });
}

// Runs through the same steps as backupScheduleLines but stops at the subject macros, as a restore
// plan has neither a detailed report nor a full backup schedule.
void restoreScheduleLines(OptionLines& lines) {
    commonScheduleLines(lines);
    lines.add(QStringLiteral("-at"),
              QStringLiteral("Specify datetime or time of schedule. Example \"16.02.2015 "
                             "12:32\" , or \"12:32\" for each recurring schedule"));
    weekLines(lines);
    // The table has to end with -subject, because the macro lines added next continue its last
    // entry.
    lines.add({
        {"-repeatEvery", "Specify repeat period for Month/DayOfMonth recurrence schedule type"},
        {"-repeatFrom", "Specify start date for -repeatEvery for Month/DayOfMonth recurrence schedule type"},
        {"-forceStop",
         "Stop plan if it runs for \"hh:mm\" minutes. Possible values: no(default), \"hh::mm\" minutes"},
        {"-runMissed",
         "Run missed scheduled plan immediately upon boot-up. Possible values: yes, no(default)"},
        {"-notification", "Specify to receive notification email: when restore fails \"errorOnly\" "
                          "(default), in any case \"on\" or not receive at all \"off\". "},
        {"-subject", "Specify subject of notification email. "},
    });
    lines.subjectMacros();
}

// One fixed example for both restore commands. It shows two pairs that belong together: -ol no
// with the destination in -de, and -every day with a time alone in -at.
QString restoreExample() {
    return QStringLiteral(
        "Examples:\n1. Restore all files from \"/\" directory with sync before restore, with decryption "
        "AES128 "
        "pass=wazpum no skip existing, only new files. restore to /home/tovel/workspace/testRestore/ every "
        "day at "
        "11:40 UTC                   zunCommandLine addRestorePlan -n RestPlan -a \"Destination Name\" -sy "
        "yes -f / "
        "-ep wazpum -se no -ol no -de /home/tovel/workspace/testRestore/ -on yes -every day -at 11:40\n");
}

} // namespace

// Takes a snapshot for one screen. Only the standalone flag comes from the program's mode; the
// other values come from the branding. Defaults are read even for hidden options, which does no
// harm because the helpers use them only behind the matching visible flag. Encryption has no
// default here, as its option line marks none.
PlanHelpOffer PlanHelpOffer::current() {
    namespace Keys = ZUN::Defines::RebrandingKeys;
    const ZUN::Defines::Rebranding* branding = ZUN::Defines::Rebranding::instance();
    PlanHelpOffer offer;
    offer.standalone = SHARED::defines::common::is_standalone();
    offer.storageClassVisible = branding->value(Keys::AmazonS3::StorageClass::Visible).toBool();
    offer.storageClassDefault = branding->value(Keys::AmazonS3::StorageClass::DefaultValue).toString();
    offer.sseVisible = branding->value(Keys::SSE::Visible).toBool();
    offer.sseDefault = branding->value(Keys::SSE::DefaultValue).toBool();
    offer.accelerationVisible = branding->value(Keys::AmazonS3::S3Accelerate::Visible).toBool();
    offer.accelerationDefault = branding->value(Keys::AmazonS3::S3Accelerate::DefaultValue).toBool();
    offer.compressionVisible = branding->value(Keys::Compression::Visible).toBool();
    offer.compressionDefault = branding->value(Keys::Compression::DefaultValue).toBool();
    offer.encryptionVisible = branding->value(Keys::Encryption::Visible).toBool();
    return offer;
}

// The helpers have to finish before text() is called, since it returns a copy of what has been
// collected so far. The offer and the edit flag go to the usage as well as to the lines, so both
// parts describe the same command.
QString backupPlanScreen(const PlanHelpOffer& offer, bool edit) {
    OptionLines lines(BackupOptionWidth);
    planNameLines(lines, edit);
    backupStorageLines(lines, offer);
    backupSourceLines(lines, offer, edit);
    backupRetentionLines(lines);
    backupScheduleLines(lines);
    backupFullScheduleLines(lines);
    backupActionLines(lines);
    return backupUsage(offer, edit) + lines.text() + backupExamples();
}

// Works like backupPlanScreen with the narrower column. The shared helpers take the width from the
// collector they are given, so their lines align on either screen.
QString restorePlanScreen(const PlanHelpOffer& offer, bool edit) {
    OptionLines lines(RestoreOptionWidth);
    planNameLines(lines, edit);
    restoreSourceLines(lines, offer);
    restoreScheduleLines(lines);
    return restoreUsage(offer, edit) + lines.text() + restoreExample();
}

} // namespace Outputs
