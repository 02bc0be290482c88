#pragma once

#include "cli-gen2/CommandBase.h"
#include "definitions/CloudTypes.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <functional>
#include <initializer_list>

#include <QCommandLineOption>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QMap>
#include <QStringList>
#include <QTime>
#include <QUuid>
#include <QVector>

namespace ZUN::CLI {

struct PlanOptionRow;

enum ActionType { CreateAction = 0, EditAction = 1 };
enum PlanType { BackupPlan = 0, RestorePlan = 1 };

// Base of create_backup, create_restore, edit_backup and edit_restore: the option set of all four
// (each registers what fits its action and plan type), the word tables through which option texts
// are checked and turned into plan values, the checks of process(), the steps that put options
// into a plan, and the storage-account and repository queries with the run state they fill. A
// query sends one request and waits for its answer in the member event loop, so to its caller it
// is a plain call.
//
// The sources are split by concern: CommandPlanBase.cpp (word tables, option access),
// CommandPlanBaseOptions.cpp (the option table),
// CommandPlanBaseValidation.cpp, CommandPlanBaseSchedule.cpp, CommandPlanBaseBackupSettings.cpp,
// CommandPlanBaseSources.cpp, CommandPlanBaseAccount.cpp, CommandPlanBaseRepository.cpp and
// CommandPlanBaseRun.cpp (the steps the commands share: confirmation, account, edit lookup, refusal).
class CommandPlanBase : public CommandBase {
    Q_OBJECT
    // First, for the options to be built for them.
    const ActionType m_actionType;
    const PlanType m_planType;

public:
    enum PlanFormat { Cbf = 0, Nbf = 1 };
    enum FileMaskType { SkipMask = 0, BackupMask = 1, AllMask = 2 };
    enum AgeType { Day = 0, Week = 1, Month = 2, Year = 3 };

    // The 19 options of one schedule group, by role. The full-backup group has the same shape
    // with "full-" in front of every name.
    struct ScheduleGroup {
        QCommandLineOption enable;
        QCommandLineOption specificDateSwitch;
        QCommandLineOption specificDate;
        QCommandLineOption stopSwitch;
        QCommandLineOption stopHours;
        QCommandLineOption stopMinutes;
        QCommandLineOption recurringSwitch;
        QCommandLineOption frequency;
        QCommandLineOption occursAtSwitch;
        QCommandLineOption occursAtTime;
        QCommandLineOption occursEverySwitch;
        QCommandLineOption occursEveryPeriod;
        QCommandLineOption occursEveryFrom;
        QCommandLineOption occursEveryTo;
        QCommandLineOption weekDays;
        QCommandLineOption monthlyType;
        QCommandLineOption monthlyDay;
        QCommandLineOption monthlyEvery;
        QCommandLineOption monthlyRepeatFrom;

        // In declaration order.
        QVector<const QCommandLineOption*> all() const;
    };

    CommandPlanBase(const HelpLine& line, ActionType actionType, PlanType planType, QObject* parent);

    // Parses the words and checks the option values in their fixed order; the first check that
    // fails prints its message and gives the result. ProcessDone when every check passed.
    int process(const QStringList& args) override;

    QUuid getStorageId() const { return m_storageId; }
    void setStorageId(const QUuid& id) { m_storageId = id; }
    QUuid getBunchId() const { return m_bunchId; }
    void setBunchId(const QUuid& id) { m_bunchId = id; }
    bool isEncrypted() const { return m_encrypted; }

    // A restore point given on the command line: "dd.MM.yyyy hh:mm", else the system locale's
    // short date and time, local time. A two-digit year of the locale's form is a year of this
    // century. Invalid when neither reads.
    static QDateTime parsePointInTime(const QString& text, const QLocale& locale = QLocale::system());
    // The restore point text of a plan in the new backup format, and its reading back.
    static QString restorePointText(const QUuid& bunchId, const QDateTime& time);
    static bool readRestorePointText(const QString& text, QUuid* bunchId, QDateTime* time);

signals:
    void waitComplete();

protected:
    // The create commands' step after the checks: false, after the run was failed with `text`,
    // when --confirm is not given.
    bool confirmed(const QString& text);
    // The create commands' storage account: false when the run ended or the account did not
    // resolve (the run failed then).
    bool resolveAccount();
    // The edit commands' process() after the checks: looks up the plan of --id (which wins) or
    // --name. Once it is found, confirmed and a file plan of `subtype`, m_planId and m_planXml hold
    // it and `found` runs; every other outcome ends the run.
    int lookUpPlanToEdit(int subtype, std::function<void()> found);
    // Ends the run for a plan that could not be built from the options: a refusal of the options,
    // unless a query to the service failed on the way.
    void refuse(const QString& text);

    // Options as this command has them: one it does not register is never given and reads empty.
    bool isSet(const QCommandLineOption& option) const;
    QString value(const QCommandLineOption& option) const;
    QStringList values(const QCommandLineOption& option) const;
    bool isTrue(const QCommandLineOption& option) const;
    static QString names(const QCommandLineOption& option);
    // The refusal of an option that only plans in the current backup format take.
    static QString onlyForCbf(const QCommandLineOption& option);

    ActionType actionType() const { return m_actionType; }
    PlanType planType() const { return m_planType; }
    KOR::Cloud::Type storageType() const { return m_storageType; }
    bool forceFullBackup() const { return m_forceFullBackup; }
    bool anyFullScheduleOptionSet() const;
    // The notification type --notification names; any other value, or none, leaves it as it is.
    void setNotificationType(ZUN::Info::Plan::Notification& notification) const;

    // Schedule (one group checked, or applied to a schedule of the plan).
    bool checkScheduleParameters(const ScheduleGroup& group);
    bool setSchedule(ZUN::Info::Plan::Schedule& schedule, bool isNbf, const ScheduleGroup& group,
                     const QTime& inheritedTime);

    // Backup settings. setStorageClass, setCompression and setEncryption throw their failure text;
    // the storage class and the file mask type change only when their options are given.
    void setStorageClass(ZUN::Info::Plan::BackupStorageInfo& storage, KOR::Cloud::Type type);
    void setFileMaskType(ZUN::Info::Plan::BackupFile& plan);
    void setCompression(ZUN::Info::Plan::BackupFile& plan);
    void setEncryption(ZUN::Info::Plan::BackupFile& plan);
    void setBackupEmptyFolders(ZUN::Info::Plan::BackupFile& plan);
    bool setRetentionPolicy(ZUN::Info::Plan::BackupFile& plan, bool isNbf);

    // Sources, exclusions and the programs around a backup.
    bool initIncludeExcludeItems(ZUN::Info::Plan::BackupFile& plan);
    bool initPreAction(ZUN::Info::Plan::BackupFile& plan);
    bool initPostAction(ZUN::Info::Plan::BackupFile& plan);
    static bool checkFilePermissions(const QString& commandLine);
    static QString getProgramPath(const QString& commandLine);

    // Storage account: --account resolved to the storage id and type; the type of a known account.
    // Both answer false when nothing was sent; cloudType() also when the answer was a failure
    // (already reported), so that its caller stops.
    bool loadConnectionInfo();
    bool cloudType(const QUuid& id);

    // Repository of the account. loadBunchFromConnection() is false when nothing was sent or the
    // answer was a failure (already reported); the others when no usable answer came.
    bool loadBunchFromConnection(const QUuid& id);
    bool loadBunchRestorePoints();
    bool loadGenerationsFromBunch();
    bool getRestorePointPaths(const QStringList& paths);
    bool initRestorePoint(ZUN::Info::Plan::RestoreFile& plan);
    bool setRestoreItems(ZUN::Info::Plan::RestoreFile& plan);

    // Word tables.
    const QMap<int, QString> m_retentionTypeName;
    const QMap<QString, int> m_retentionTypeValue;
    const QMap<int, QString> m_planFormatName;
    const QMap<QString, int> m_planFormatValue;
    const QMap<int, QString> m_fileMaskTypeName;
    const QMap<QString, int> m_fileMaskTypeValue;
    const QMap<QString, int> m_amazonStorageClassValue;
    const QMap<QString, int> m_azureStorageClassValue;
    const QMap<QString, int> m_retrievalModeValue;
    const QMap<int, QString> m_frequencyTypeName;
    const QMap<QString, int> m_frequencyTypeValue;
    const QMap<QString, int> m_ageTypeValue;
    const QMap<QString, int> m_encryptionAlgorithmValue;
    const QMap<int, QString> m_notificationTypeName;
    const QMap<QString, int> m_notificationTypeValue;

    // Options, each built from its row of the option table (CommandPlanBaseOptions.cpp).
    const QCommandLineOption m_idOption = planOption(&CommandPlanBase::m_idOption);
    const QCommandLineOption m_nameOption = planOption(&CommandPlanBase::m_nameOption);
    const QCommandLineOption m_formatOption = planOption(&CommandPlanBase::m_formatOption);
    const QCommandLineOption m_accountOption = planOption(&CommandPlanBase::m_accountOption);
    const QCommandLineOption m_storageClassOption = planOption(&CommandPlanBase::m_storageClassOption);
    const QCommandLineOption m_sseOption = planOption(&CommandPlanBase::m_sseOption);
    const QCommandLineOption m_transferAccelerationOption =
        planOption(&CommandPlanBase::m_transferAccelerationOption);
    const QCommandLineOption m_syncOption = planOption(&CommandPlanBase::m_syncOption);
    const QCommandLineOption m_sourceOption = planOption(&CommandPlanBase::m_sourceOption);
    const QCommandLineOption m_excludeOption = planOption(&CommandPlanBase::m_excludeOption);
    const QCommandLineOption m_hiddenOption = planOption(&CommandPlanBase::m_hiddenOption);
    const QCommandLineOption m_skipInUseOption = planOption(&CommandPlanBase::m_skipInUseOption);
    const QCommandLineOption m_saveConfigOption = planOption(&CommandPlanBase::m_saveConfigOption);
    const QCommandLineOption m_blockLevelOption = planOption(&CommandPlanBase::m_blockLevelOption);
    const QCommandLineOption m_compressionOption = planOption(&CommandPlanBase::m_compressionOption);
    const QCommandLineOption m_encryptionOption = planOption(&CommandPlanBase::m_encryptionOption);
    const QCommandLineOption m_encryptionAlgorithmOption =
        planOption(&CommandPlanBase::m_encryptionAlgorithmOption);
    const QCommandLineOption m_encryptionPasswordOption =
        planOption(&CommandPlanBase::m_encryptionPasswordOption);
    const QCommandLineOption m_encryptionHintOption = planOption(&CommandPlanBase::m_encryptionHintOption);
    const QCommandLineOption m_emptyOption = planOption(&CommandPlanBase::m_emptyOption);
    const QCommandLineOption m_fileMaskTypeOption = planOption(&CommandPlanBase::m_fileMaskTypeOption);
    const QCommandLineOption m_fileMaskOption = planOption(&CommandPlanBase::m_fileMaskOption);
    const QCommandLineOption m_skipFoldersOption = planOption(&CommandPlanBase::m_skipFoldersOption);
    const QCommandLineOption m_retentionPolicyOption = planOption(&CommandPlanBase::m_retentionPolicyOption);
    const QCommandLineOption m_deleteVersionOlderOption =
        planOption(&CommandPlanBase::m_deleteVersionOlderOption);
    const QCommandLineOption m_deleteVersionOlderAgeOption =
        planOption(&CommandPlanBase::m_deleteVersionOlderAgeOption);
    const QCommandLineOption m_deleteVersionOlderTypeOption =
        planOption(&CommandPlanBase::m_deleteVersionOlderTypeOption);
    const QCommandLineOption m_keepLastVersionOption = planOption(&CommandPlanBase::m_keepLastVersionOption);
    const QCommandLineOption m_keepVersionOption = planOption(&CommandPlanBase::m_keepVersionOption);
    const QCommandLineOption m_keepVersionNumberOption =
        planOption(&CommandPlanBase::m_keepVersionNumberOption);
    const QCommandLineOption m_deleteLocallyOption = planOption(&CommandPlanBase::m_deleteLocallyOption);
    const QCommandLineOption m_deleteLocallyDelayOption =
        planOption(&CommandPlanBase::m_deleteLocallyDelayOption);
    const QCommandLineOption m_deleteDateTypeOption = planOption(&CommandPlanBase::m_deleteDateTypeOption);
    const QCommandLineOption m_nbfRetentionPolicyOption =
        planOption(&CommandPlanBase::m_nbfRetentionPolicyOption);
    const QCommandLineOption m_keepBackupTypeOption = planOption(&CommandPlanBase::m_keepBackupTypeOption);
    const QCommandLineOption m_keepBackupNumberOption =
        planOption(&CommandPlanBase::m_keepBackupNumberOption);
    const QCommandLineOption m_runMissedOption = planOption(&CommandPlanBase::m_runMissedOption);
    const ScheduleGroup m_schedule = scheduleGroup(&CommandPlanBase::m_schedule, m_planType);
    const ScheduleGroup m_fullSchedule = scheduleGroup(&CommandPlanBase::m_fullSchedule, m_planType);
    const QCommandLineOption m_detailedReportOption = planOption(&CommandPlanBase::m_detailedReportOption);
    const QCommandLineOption m_notificationOption = planOption(&CommandPlanBase::m_notificationOption);
    const QCommandLineOption m_subjectOption = planOption(&CommandPlanBase::m_subjectOption);
    const QCommandLineOption m_consistencyCheckOption =
        planOption(&CommandPlanBase::m_consistencyCheckOption);
    const QCommandLineOption m_preActionEnabledOption =
        planOption(&CommandPlanBase::m_preActionEnabledOption);
    const QCommandLineOption m_preActionCommandOption =
        planOption(&CommandPlanBase::m_preActionCommandOption);
    const QCommandLineOption m_preActionExitOnFailOption =
        planOption(&CommandPlanBase::m_preActionExitOnFailOption);
    const QCommandLineOption m_postActionEnabledOption =
        planOption(&CommandPlanBase::m_postActionEnabledOption);
    const QCommandLineOption m_postActionCommandOption =
        planOption(&CommandPlanBase::m_postActionCommandOption);
    const QCommandLineOption m_postActionRunOnFailOption =
        planOption(&CommandPlanBase::m_postActionRunOnFailOption);
    const QCommandLineOption m_confirmOption = planOption(&CommandPlanBase::m_confirmOption);
    const QCommandLineOption m_latestVersionOption = planOption(&CommandPlanBase::m_latestVersionOption);
    const QCommandLineOption m_bunchOption = planOption(&CommandPlanBase::m_bunchOption);
    const QCommandLineOption m_restorePointOption = planOption(&CommandPlanBase::m_restorePointOption);
    const QCommandLineOption m_restoreLocationOption = planOption(&CommandPlanBase::m_restoreLocationOption);
    const QCommandLineOption m_overwriteFilesOption = planOption(&CommandPlanBase::m_overwriteFilesOption);
    const QCommandLineOption m_restoreNewFilesOption = planOption(&CommandPlanBase::m_restoreNewFilesOption);
    const QCommandLineOption m_decryptionPasswordOption =
        planOption(&CommandPlanBase::m_decryptionPasswordOption);
    const QCommandLineOption m_glacierRetrievalRateOption =
        planOption(&CommandPlanBase::m_glacierRetrievalRateOption);
    const QCommandLineOption m_restoreOnceOption = planOption(&CommandPlanBase::m_restoreOnceOption);
    const QCommandLineOption m_restoreDeletedFilesOption =
        planOption(&CommandPlanBase::m_restoreDeletedFilesOption);

    // Run state.
    QUuid m_planId;
    // The edit commands' plan: as stored, then as changed.
    QByteArray m_planXml;
    QStringList m_restoreItems;
    QDateTime m_restorePointTime;
    bool m_latestVersion = false;

private slots:
    void onPlanToEditFound();
    void onLoadConnectionInfo();
    void onCloudTypeResult();
    void onLoadBunchFromConnection();
    void onLoadBunchRestorePoints();
    void onLoadGenerationsFromBunch();
    void onGetRestorePointPathsResult();
    void resendLoadConnectionInfo();
    void resendLoadGenerationsFromBunch();

private:
    // The option table (CommandPlanBaseOptions.cpp).
    static const PlanOptionRow s_optionRows[];
    // The row of a plain option (group and role null) or of a schedule group's role.
    static const PlanOptionRow& rowOf(const QCommandLineOption CommandPlanBase::*member,
                                      const ScheduleGroup CommandPlanBase::*group,
                                      QCommandLineOption ScheduleGroup::*role);
    static QCommandLineOption built(const PlanOptionRow& row, PlanType planType);
    static QCommandLineOption planOption(const QCommandLineOption CommandPlanBase::*member);
    static ScheduleGroup scheduleGroup(const ScheduleGroup CommandPlanBase::*group, PlanType planType);
    // Registers the rows this command takes, in table order.
    void registerOptions();
    int checkOptions();
    // The checks of process(), each a row of checkOptions() (CommandPlanBaseValidation.cpp): true when
    // the options pass it, else it has printed why not.
    bool planNamed();
    bool nameUsable();
    bool restorePointUnambiguous();
    bool restorePointGiven();
    bool accountGiven();
    bool formatGiven();
    bool formatKnown();
    bool sourceGiven();
    bool storageClassKnown();
    bool retrievalRateKnown();
    bool switchesPass(std::initializer_list<const QCommandLineOption*> switches);
    bool switchesValid();
    bool encryptionPasswordFits();
    bool encryptionAlgorithmKnown();
    bool retentionPolicyKnown();
    bool retentionSwitchesValid();
    bool deleteVersionOlderTypeKnown();
    bool keepBackupTypeKnown();
    bool deleteVersionOlderAgeValid();
    bool deleteDateTypeKnown();
    bool keepVersionNumberValid();
    bool keepBackupNumberValid();
    bool deleteLocallyDelayGiven();
    bool deleteLocallyDelayValid();
    bool schedulesValid();
    bool notificationKnown();
    bool fileMaskPaired();
    bool fileMaskTypeKnown();
    bool restoreNewFilesPaired();
    bool initAction(ZUN::Info::Plan::Action& action, const QCommandLineOption& commandOption,
                    const QCommandLineOption& switchOption);
    bool applyStopAfter(ZUN::Info::Plan::Schedule& schedule, const ScheduleGroup& group);
    bool applySpecificDate(ZUN::Info::Plan::Schedule& schedule, const ScheduleGroup& group);
    bool applyDaily(ZUN::Info::Plan::Schedule& schedule, bool nbfForcedFull, const ScheduleGroup& group,
                    const QTime& inheritedTime);
    bool applyMonthly(ZUN::Info::Plan::Schedule& schedule, const ScheduleGroup& group);
    // Runs the member event loop until the reply slot emits waitComplete().
    void waitForAnswer();
    // Notes that a query failed; answers false for the query to return.
    bool queryFailed();

    bool m_forceFullBackup = false;
    QEventLoop m_loop;
    QUuid m_storageId;
    QUuid m_bunchId;
    QUuid m_generationId;
    bool m_encrypted = false;
    KOR::Cloud::Type m_storageType = static_cast<KOR::Cloud::Type>(0);
    bool m_cloudTypeResult = false;
    bool m_bunchListResult = false;
    bool m_restorePointResult = false;
    bool m_generationResult = false;
    bool m_pathResult = false;
    // A query of the service failed (and said so): a plan that then cannot be built is a failure.
    bool m_queryFailed = false;
    int m_editSubtype = 0;
    std::function<void()> m_planFound;
    // Every name of every option this command registered.
    QStringList m_registered;
};

} // namespace ZUN::CLI
