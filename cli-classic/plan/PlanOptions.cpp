/*
 * Ties the option words of the plan create and edit commands to keys of a ValueTable and registers
 * them with the command parser. The two plan functions build a list of word and key pairs, add
 * those that depend on the create or edit form, and pass it to registerAll, which gives each word
 * a setter from saveTo. Nothing is stored at that point: the table fills when the parser calls the
 * setters. An edit command needs registerEditSelection as well, since the edit lists leave out -h
 * and -n. The caller owns the table, which has to outlive the setters.
 */
#include "cli-classic/plan/PlanOptions.h"

#include "cli-classic/CommandsParser.h"
#include "platform/core/Templates.h"
#include "platform/defines/SharedDefines.h"

#include <QList>
#include <QPair>

namespace Options {

namespace {
namespace Words = ParseCommand::BackupPlan;
using Word = QPair<QString, int>;

// Registers the words in list order, all with the same parser arguments, so two words differ only
// in their text and in the key their values go to.
void registerAll(zun::PARSER::commands_parser& parser, ValueTable& values, const QList<Word>& words) {
    for (const Word& word : words)
        parser.register_node(word.first, saveTo(values, word.second), false, -1, -1);
}

// The words every backup-plan command has; the name word and the differently written schedule
// words depend on the form.
QList<Word> backupWords() {
    // The left name of a pair is the text typed by the user, the right one the enum key:
    // Words::AccountName is "-a", while the bare AccountName is 1. Both sides often share a name,
    // and a pair with the wrong key still compiles but files the value under another option. The
    // Schedule and ScheduleFull words have separate keys, so -every and -everyFull can be given in
    // one command without mixing.
    return {{Words::AccountName, AccountName},
            {Words::SyncBeforeRun, SyncBeforeRun},
            {Words::IncludeItem, IncludeItem},
            {Words::ExcludeItem, ExcludeItem},
            {Words::ExcludeSystem, ExcludeSystem},
            {Words::IncludeFileMask, IncludeFileMask},
            {Words::ExcludeFileMask, ExcludeFileMask},
            {Words::SkipFolders, SkipFolders},
            {Words::BackupEmptyFolders, BackupEmptyFolders},
            {Words::UseSSE, UseSSE},
            {Words::UseSIA, UseSIA},
            {Words::UseOneZoneIA, UseOneZoneIA},
            {Words::AmazonStorageClass, AmazonStorageClass},
            {Words::AzureBlobTier, AzureBlobTier},
            {Words::UseS3Accelerate, UseS3Accelerate},
            {Words::UseCompression, UseCompression},
            {Words::EncryptionAlg, EncryptionAlg},
            {Words::EncryptionPass, EncryptionPass},
            {Words::BlockLevelBackup, BlockLevelBackup},
            {Words::SavePlanToCloud, SavePlanToCloud},
            {Words::RetentionPolicy::UseDefaultRetention, UseDefaultRetention},
            {Words::RetentionPolicy::Purge, Purge},
            {Words::RetentionPolicy::PurgeBy, PurgeBy},
            {Words::RetentionPolicy::DeleteLastVersion, DeleteLastVersion},
            {Words::RetentionPolicy::KeepLastVersion, KeepLastVersion},
            {Words::RetentionPolicy::KeepNumberOfVersions, KeepNumberOfVersions},
            {Words::RetentionPolicy::DeleteLocallyDeleted, DeleteLocallyDeleted},
            {Words::RetentionPolicy::DeleteLocallyDeletedDelay, DeleteLocallyDeletedDelay},
            {Words::Schedule::Enable, ScheduleEnable},
            {Words::Schedule::Every, ScheduleEvery},
            {Words::Schedule::WorkTime, ScheduleWorkTime},
            {Words::Schedule::RecurrencePeriod, ScheduleRecurrencePeriod},
            {Words::Schedule::At, ScheduleAt},
            {Words::Schedule::Day, ScheduleDay},
            {Words::Schedule::WeekDay, ScheduleWeekDay},
            {Words::Schedule::WeekNumber, ScheduleWeekNumber},
            {Words::Schedule::RepeatEvery, ScheduleRepeatEvery},
            {Words::Schedule::RepeatFrom, ScheduleRepeatFrom},
            {Words::ScheduleFull::Enable, ScheduleFullEnable},
            {Words::ScheduleFull::Every, ScheduleFullEvery},
            {Words::ScheduleFull::WorkTime, ScheduleFullWorkTime},
            {Words::ScheduleFull::RecurrencePeriod, ScheduleFullRecurrencePeriod},
            {Words::ScheduleFull::At, ScheduleFullAt},
            {Words::ScheduleFull::Day, ScheduleFullDay},
            {Words::ScheduleFull::WeekDay, ScheduleFullWeekDay},
            {Words::ScheduleFull::WeekNumber, ScheduleFullWeekNumber},
            {Words::ScheduleFull::RepeatEvery, ScheduleFullRepeatEvery},
            {Words::ScheduleFull::RepeatFrom, ScheduleFullRepeatFrom},
            {Words::ScheduleFull::ForceRun, ScheduleFullForceRun},
            {Words::Notification::Enable, NotificationEnable},
            {Words::Notification::Subject, NotificationSubject},
            {Words::Notification::DetailedReport, NotificationDetailedReport},
            {Words::Actions::PreAction::Enable, PreActionEnable},
            {Words::Actions::PreAction::Path, PreActionPath},
            {Words::Actions::PreAction::ExitOnFail, PreActionExitOnFail},
            {Words::Actions::PostAction::Enable, PostActionEnable},
            {Words::Actions::PostAction::Path, PostActionPath},
            {Words::Actions::PostAction::RunOnFail, PostActionRunOnFail}};
}
} // namespace

// The key is copied into the setter but the table is held by reference, so the setter must not be
// called once the table is gone. No value is checked or converted here; the text is stored as it
// arrives.
std::function<void(QString)> saveTo(ValueTable& values, int key) {
    // Inserting into a multi-hash keeps the earlier entries: -f /a -f /b leaves two items under
    // IncludeItem, and values() gives /b, then /a. A plain hash would lose /a.
    return [&values, key](const QString& value) { values.insert(key, value); };
}

// Starts from the words common to both forms and adds four more, which lead to the same four keys
// in either form. Code that reads the table therefore needs no knowledge of which form filled it.
void registerBackupPlanOptions(zun::PARSER::commands_parser& parser, ValueTable& values, bool isEdit) {
    QList<Word> words = backupWords();
    if (isEdit) {
        // These spellings differ from the create form in letter case, for example -forceStop here
        // and -forcestop there. They are literals, so changing the constants in the header does
        // not change them. -n is left out because registerEditSelection registers it.
        words << Word(QStringLiteral("-nn"), PlanName)
              << Word(QStringLiteral("-forceStop"), ScheduleForceStop)
              << Word(QStringLiteral("-runMissed"), ScheduleRunMissed)
              << Word(QStringLiteral("-forceStopFull"), ScheduleFullForceStop);
    } else {
        words << Word(Words::PlanName, PlanName) << Word(Words::Schedule::ForceStop, ScheduleForceStop)
              << Word(Words::Schedule::RunMissed, ScheduleRunMissed)
              << Word(Words::ScheduleFull::ForceStop, ScheduleFullForceStop);
    }
    registerAll(parser, values, words);
}

// Shares keys with the backup commands where the option is the same, but a word may lead
// elsewhere: -f fills RestoreItem here and IncludeItem in a backup plan.
void registerRestorePlanOptions(zun::PARSER::commands_parser& parser, ValueTable& values, bool isEdit) {
    // The words are written out here, so a change to the backup-plan constants does not reach the
    // restore commands, even for equal words such as -ep.
    QList<Word> words{{QStringLiteral("-a"), AccountName},
                      {QStringLiteral("-sy"), SyncBeforeRun},
                      {QStringLiteral("-sta"), UseS3Accelerate},
                      {QStringLiteral("-ep"), EncryptionPass},
                      {QStringLiteral("-every"), ScheduleEvery},
                      {QStringLiteral("-worktime"), ScheduleWorkTime},
                      {QStringLiteral("-recurrenceperiod"), ScheduleRecurrencePeriod},
                      {QStringLiteral("-at"), ScheduleAt},
                      {QStringLiteral("-day"), ScheduleDay},
                      {QStringLiteral("-weekday"), ScheduleWeekDay},
                      {QStringLiteral("-weeknumber"), ScheduleWeekNumber},
                      {QStringLiteral("-repeatevery"), ScheduleRepeatEvery},
                      {QStringLiteral("-repeatfrom"), ScheduleRepeatFrom},
                      {QStringLiteral("-notification"), NotificationEnable},
                      {QStringLiteral("-subject"), NotificationSubject},
                      {QStringLiteral("-f"), RestoreItem},
                      {QStringLiteral("-vol"), RestoreVolume},
                      {QStringLiteral("-rt"), RestoreType},
                      {QStringLiteral("-pointintime"), PointInTime},
                      {QStringLiteral("-se"), SkipExisting},
                      {QStringLiteral("-ol"), OriginalLocation},
                      {QStringLiteral("-de"), Destination},
                      {QStringLiteral("-on"), OnlyNewFiles}};
    if (isEdit) {
        // Only the new name is added, so in this form ScheduleEnable, ScheduleForceStop and
        // ScheduleRunMissed never get an entry from the parser.
        words << Word(QStringLiteral("-nn"), PlanName);
    } else {
        words << Word(QStringLiteral("-n"), PlanName) << Word(QStringLiteral("-en"), ScheduleEnable)
              << Word(QStringLiteral("-forceStop"), ScheduleForceStop)
              << Word(QStringLiteral("-runMissed"), ScheduleRunMissed);
    }
    // The mode is asked once, while registering; outside standalone mode GlacierRestoreType has no
    // word that could fill it.
    if (SHARED::defines::common::is_standalone())
        words << Word(QStringLiteral("-grt"), GlacierRestoreType);
    registerAll(parser, values, words);
}

// Complements the edit form of either plan function on the same parser. It takes no ValueTable, as
// neither word leaves an entry there.
void registerEditSelection(zun::PARSER::commands_parser& parser, bool& help) {
    parser.register_node("-h", SHARED::Templates::get_func_to_save(help), true, -1, -1);
    // The value is dropped on purpose. Saved under PlanName, the current name would sit beside the
    // one from -nn, and the table could not tell them apart; this way an entry under PlanName in
    // an edit is the new name.
    parser.register_node(
        "-n", [](const QString&) {}, false, -1, -1);
}

} // namespace Options
