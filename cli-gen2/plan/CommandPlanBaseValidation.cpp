#include "cli-gen2/plan/CommandPlanBase.h"

#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

int CommandPlanBase::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    return checkOptions();
}

// The checks run in one fixed order and the first that fails decides; nothing is sent and no plan
// exists yet. Several messages end without a line end: the application adds one after the result.
int CommandPlanBase::checkOptions() {
    const bool create = m_actionType == CreateAction;
    const bool restore = m_planType == RestorePlan;

    if (!create && !isSet(m_idOption) && !isSet(m_nameOption)) {
        KOR::KorDebug("").output() << tr("Options [ ") << names(m_idOption) << tr(" ] or [ ")
                                   << names(m_nameOption) << tr(" ] is mandatory");
        return ProcessInvalidOptions;
    }
    if (restore && isSet(m_latestVersionOption) && isSet(m_restorePointOption)) {
        KOR::KorDebug("").output() << tr("Parameter conflict: [ ") << names(m_latestVersionOption)
                                   << tr(" ] and [ ") << names(m_restorePointOption) << " ]";
        return ProcessInvalidOptions;
    }
    if (create && restore && !isSet(m_latestVersionOption) && !isSet(m_restorePointOption)) {
        KOR::KorDebug("").output() << tr("Options [ ") << names(m_latestVersionOption) << tr(" ] or [ ")
                                   << names(m_restorePointOption) << tr(" ] is mandatory");
        return ProcessInvalidOptions;
    }
    if (create && !isSet(m_accountOption)) {
        KOR::KorDebug("").output() << tr("Option [ ") << names(m_accountOption) << tr(" ] is mandatory");
        return ProcessInvalidOptions;
    }
    if (create && !restore && !isSet(m_formatOption)) {
        KOR::KorDebug("").output() << tr("Options [ ") << names(m_formatOption)
                                   << tr(" ] is mandatory (Possible: ") << m_formatOption.valueName() << ")";
        return ProcessInvalidOptions;
    }
    if (isSet(m_formatOption) && !m_planFormatValue.contains(value(m_formatOption))) {
        KOR::KorDebug("").output() << tr("Options [ ") << names(m_formatOption)
                                   << tr(" ] has wrong value (Possible: ") << m_formatOption.valueName()
                                   << ")";
        return ProcessUnknownCommand;
    }
    if (create && !isSet(m_sourceOption)) {
        KOR::KorDebug("").output() << tr("Option [ ") << names(m_sourceOption) << tr(" ] is mandatory");
        return ProcessInvalidOptions;
    }
    if (isSet(m_storageClassOption) && !m_amazonStorageClassValue.contains(value(m_storageClassOption)) &&
        !m_azureStorageClassValue.contains(value(m_storageClassOption))) {
        KOR::KorDebug("").output()
            << tr("Options [ ") << names(m_storageClassOption)
            << tr(" ] has wrong value.\nPossible values:\nAmazon (Standard, StandardIA, OneZoneIA, "
                  "Glacier, Intelligent, GlacierIR, DeepArchive) \nAzure (hot, cool, archive) \n");
        return ProcessUnknownCommand;
    }
    if (restore && isSet(m_glacierRetrievalRateOption) &&
        !m_retrievalModeValue.contains(value(m_glacierRetrievalRateOption))) {
        KOR::KorDebug("").output()
            << tr("Options [ ") << names(m_glacierRetrievalRateOption)
            << tr(" ] has wrong value.\nPossible values:\nExpedited, Standard, Bulk, Skip.\n");
        return ProcessUnknownCommand;
    }
    // A switch that is not given passes; setSwitchModeOption prints the message of a bad value.
    const auto switchFails = [this](const QCommandLineOption& option) {
        return isSet(option) && !setSwitchModeOption(option, false);
    };
    for (const QCommandLineOption* option :
         {&m_restoreOnceOption, &m_sseOption, &m_transferAccelerationOption, &m_syncOption, &m_hiddenOption,
          &m_skipInUseOption, &m_saveConfigOption, &m_blockLevelOption, &m_emptyOption, &m_runMissedOption,
          &m_detailedReportOption, &m_consistencyCheckOption, &m_preActionEnabledOption,
          &m_postActionEnabledOption, &m_restoreDeletedFilesOption}) {
        if (switchFails(*option))
            return ProcessUnknownCommand;
    }
    if (switchFails(m_encryptionOption))
        return ProcessUnknownCommand;
    if (create && isTrue(m_encryptionOption)) {
        if (!isSet(m_encryptionPasswordOption)) {
            KOR::KorDebug("").output() << tr("Encryption password need to be specified.\n");
            return ProcessUnknownCommand;
        }
        if (isSet(m_encryptionHintOption) &&
            value(m_encryptionHintOption).contains(value(m_encryptionPasswordOption), Qt::CaseSensitive)) {
            KOR::KorDebug("").output() << tr("The hint can't contain the password.\n");
            return ProcessUnknownCommand;
        }
    }
    if (isSet(m_encryptionAlgorithmOption) &&
        !m_encryptionAlgorithmValue.contains(value(m_encryptionAlgorithmOption))) {
        KOR::KorDebug("").output() << tr(
            "Wrong encryption algorithm.\nPossible values for encryption-algorithm option are: "
            "aes-128, aes-192, aes-256.\n");
        return ProcessUnknownCommand;
    }
    if (isSet(m_retentionPolicyOption) && !m_retentionTypeValue.contains(value(m_retentionPolicyOption))) {
        KOR::KorDebug("").output() << tr("Options [ ") << names(m_retentionPolicyOption)
                                   << tr(" ] must be set to one of the values: \"Default\", \"Custom\".\n");
        return ProcessUnknownCommand;
    }
    for (const QCommandLineOption* option :
         {&m_nbfRetentionPolicyOption, &m_deleteVersionOlderOption, &m_deleteLocallyOption,
          &m_keepLastVersionOption, &m_keepVersionOption}) {
        if (switchFails(*option))
            return ProcessUnknownCommand;
    }
    if (isSet(m_deleteVersionOlderTypeOption) &&
        (!m_ageTypeValue.contains(value(m_deleteVersionOlderTypeOption)) ||
         m_ageTypeValue.value(value(m_deleteVersionOlderTypeOption)) == Year)) {
        KOR::KorDebug("").output() << tr(
            "Delete version older type has wrong value\nPossible: \"Month\", \"Week\", \"Day\"\n");
        return ProcessUnknownCommand;
    }
    if (isSet(m_keepBackupTypeOption) && !m_ageTypeValue.contains(value(m_keepBackupTypeOption))) {
        KOR::KorDebug("").output() << tr(
            "Keep backup type has wrong value\nPossible: \"Year\", \"Month\", \"Week\", \"Day\"\n");
        return ProcessUnknownCommand;
    }
    if (isSet(m_deleteVersionOlderAgeOption) && value(m_deleteVersionOlderAgeOption).toInt(nullptr, 10) < 1) {
        KOR::KorDebug("").output() << tr("Delete version older age must be greater or equal \"1\"\n");
        return ProcessUnknownCommand;
    }
    if (isSet(m_deleteDateTypeOption) && !VersionTypeValue.contains(value(m_deleteDateTypeOption))) {
        KOR::KorDebug("").output() << tr("Delete data type must be '")
                                   << VersionTypeName.value(VersionType::BackupDate) << tr("' or '")
                                   << VersionTypeName.value(VersionType::ModificationDate) << "'."
                                   << "\n";
        return ProcessUnknownCommand;
    }
    if (isSet(m_keepVersionNumberOption) && value(m_keepVersionNumberOption).toInt(nullptr, 10) < 1) {
        KOR::KorDebug("").output() << tr("Keep version number must be greater or equal \"1\"\n");
        return ProcessUnknownCommand;
    }
    if (isSet(m_keepBackupNumberOption)) {
        const int number = value(m_keepBackupNumberOption).toInt(nullptr, 10);
        if (number < 1 || number > 999) {
            KOR::KorDebug("").output() << tr("Keep backup number must be in rang [1-999].\n");
            return ProcessUnknownCommand;
        }
    }
    if (isTrue(m_deleteLocallyOption) && !isSet(m_deleteLocallyDelayOption)) {
        KOR::KorDebug("").output() << tr("--delete-locally-delay option is mandatory.\n");
        return ProcessUnknownCommand;
    }
    if (isSet(m_deleteLocallyDelayOption)) {
        const int delay = value(m_deleteLocallyDelayOption).toInt(nullptr, 10);
        if (delay < 0 || delay > 99999) {
            KOR::KorDebug("").output()
                << tr("Delete locally files count must be in range from \"0\" to \"99999\"\n");
            return ProcessUnknownCommand;
        }
    }
    if (!checkScheduleParameters(m_schedule) || !checkScheduleParameters(m_fullSchedule))
        return ProcessInvalidOptions;
    if (isSet(m_notificationOption) && !m_notificationTypeValue.contains(value(m_notificationOption))) {
        KOR::KorDebug("").output() << tr("Wrong notification type. Possible values: on, off, error-only.\n");
        return ProcessUnknownCommand;
    }
    const bool allMasks =
        isSet(m_fileMaskTypeOption) && value(m_fileMaskTypeOption) == m_fileMaskTypeName.value(AllMask);
    if (!allMasks && isSet(m_fileMaskTypeOption) != isSet(m_fileMaskOption)) {
        KOR::KorDebug("").output() << tr("Parameter conflict: [ ") << names(m_fileMaskTypeOption)
                                   << tr(" ] and [ ") << names(m_fileMaskOption)
                                   << tr(" ] can't be set separately.\n");
        return ProcessInvalidOptions;
    }
    if (isSet(m_fileMaskTypeOption) && !m_fileMaskTypeValue.contains(value(m_fileMaskTypeOption))) {
        KOR::KorDebug("").output() << tr("File mask type must be \"all\", \"backup\" or \"skip\"\n");
        return ProcessUnknownCommand;
    }
    if (isSet(m_restoreNewFilesOption) && !isSet(m_overwriteFilesOption)) {
        KOR::KorDebug("").output() << tr("Parameter conflict: [ ") << names(m_restoreNewFilesOption)
                                   << tr(" ] can't be set separately from [ ")
                                   << names(m_overwriteFilesOption) << " ].\n";
        return ProcessInvalidOptions;
    }
    return ProcessDone;
}

} // namespace ZUN::CLI
