/*
 * Puts a plan command's arguments through the base parsing and then through a table of yes/no
 * checks, giving back the result code of the first one that fails. The checks work on the parsed
 * options, the command's action and plan type, and lookup tables of accepted words. A check of a
 * value lets an absent option pass, since presence is demanded by checks of its own. Some checks
 * rely on an earlier one having verified a switch, so their place in the table matters.
 */
#include "cli-gen2/plan/CommandPlanBase.h"

#include "common/NameCheck.h"
#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace {

// Prints why the options were refused; false for the check to return.
bool printRefusal(const QString& text) {
    KOR::KorDebug("").output() << text;
    return false;
}

} // namespace

int CommandPlanBase::process(const QStringList& args) {
    const int code = exec(args);
    // A result other than ProcessStarted is handed back at once, without looking at the options
    // any further.
    if (code != ProcessStarted)
        return code;
    return checkOptions();
}

// The checks run in one fixed order and the first that fails decides; nothing is sent and no plan
// exists yet. Several messages end without a line end: the application adds one after the result.
int CommandPlanBase::checkOptions() {
    // Couples a check with the code returned when it fails, so the wording stays in the check and
    // the code in the table. Being member pointers, the entries can sit in one static table and
    // still be called on the current object.
    struct Rule {
        bool (CommandPlanBase::*passes)();
        int refusal;
    };
    // switchesValid must stay ahead of encryptionPasswordFits, and retentionSwitchesValid ahead of
    // deleteLocallyDelayGiven, because the later check reads with isTrue a switch whose word the
    // earlier one has verified. Moving a row can also change the answer to a command line with two
    // mistakes: a missing account together with an unknown storage class gives
    // ProcessInvalidOptions, as accountGiven comes first.
    static const Rule rules[] = {{&CommandPlanBase::planNamed, ProcessInvalidOptions},
                                 {&CommandPlanBase::nameUsable, ProcessInvalidOptions},
                                 {&CommandPlanBase::restorePointUnambiguous, ProcessInvalidOptions},
                                 {&CommandPlanBase::restorePointGiven, ProcessInvalidOptions},
                                 {&CommandPlanBase::accountGiven, ProcessInvalidOptions},
                                 {&CommandPlanBase::formatGiven, ProcessInvalidOptions},
                                 {&CommandPlanBase::formatKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::sourceGiven, ProcessInvalidOptions},
                                 {&CommandPlanBase::storageClassKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::retrievalRateKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::switchesValid, ProcessUnknownCommand},
                                 {&CommandPlanBase::encryptionPasswordFits, ProcessUnknownCommand},
                                 {&CommandPlanBase::encryptionAlgorithmKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::retentionPolicyKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::retentionSwitchesValid, ProcessUnknownCommand},
                                 {&CommandPlanBase::deleteVersionOlderTypeKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::keepBackupTypeKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::deleteVersionOlderAgeValid, ProcessUnknownCommand},
                                 {&CommandPlanBase::deleteDateTypeKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::keepVersionNumberValid, ProcessUnknownCommand},
                                 {&CommandPlanBase::keepBackupNumberValid, ProcessUnknownCommand},
                                 {&CommandPlanBase::deleteLocallyDelayGiven, ProcessUnknownCommand},
                                 {&CommandPlanBase::deleteLocallyDelayValid, ProcessUnknownCommand},
                                 {&CommandPlanBase::schedulesValid, ProcessInvalidOptions},
                                 {&CommandPlanBase::notificationKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::fileMaskPaired, ProcessInvalidOptions},
                                 {&CommandPlanBase::fileMaskTypeKnown, ProcessUnknownCommand},
                                 {&CommandPlanBase::restoreNewFilesPaired, ProcessInvalidOptions}};
    for (const Rule& rule : rules) {
        if (!(this->*rule.passes)())
            return rule.refusal;
    }
    return ProcessDone;
}

// A new plan gets past this check without a name; any other action has to say by id or name which
// plan it means.
bool CommandPlanBase::planNamed() {
    if (m_actionType == CreateAction || isSet(m_idOption) || isSet(m_nameOption))
        return true;
    return printRefusal(tr("Options [ ") + names(m_idOption) + tr(" ] or [ ") + names(m_nameOption) +
                        tr(" ] is mandatory"));
}

// A name given here may be stored (a new plan's, or a rename by --id), so it is checked in every
// use; a plan stored with such a name by an older version is still reached by --id.
bool CommandPlanBase::nameUsable() {
    // NameCheck::refusal answers with the reason, so an empty text means the name is accepted; an
    // absent option takes the same path with an empty text.
    const QString refusal = isSet(m_nameOption) ? NameCheck::refusal(value(m_nameOption)) : QString();
    return refusal.isEmpty() || printRefusal(refusal);
}

// Holds whatever the action, while restorePointGiven asks for one of the two only on creation.
// Between them, a new restore plan needs exactly one of these options, and other actions may leave
// both out.
bool CommandPlanBase::restorePointUnambiguous() {
    if (m_planType != RestorePlan || !isSet(m_latestVersionOption) || !isSet(m_restorePointOption))
        return true;
    return printRefusal(tr("Parameter conflict: [ ") + names(m_latestVersionOption) + tr(" ] and [ ") +
                        names(m_restorePointOption) + QStringLiteral(" ]"));
}

bool CommandPlanBase::restorePointGiven() {
    if (m_actionType != CreateAction || m_planType != RestorePlan || isSet(m_latestVersionOption) ||
        isSet(m_restorePointOption))
        return true;
    return printRefusal(tr("Options [ ") + names(m_latestVersionOption) + tr(" ] or [ ") +
                        names(m_restorePointOption) + tr(" ] is mandatory"));
}

bool CommandPlanBase::accountGiven() {
    if (m_actionType != CreateAction || isSet(m_accountOption))
        return true;
    return printRefusal(tr("Option [ ") + names(m_accountOption) + tr(" ] is mandatory"));
}

// Restore plans need no format, and outside creation it can be omitted. The option's value name
// doubles as the list of possible values, here and in formatKnown.
bool CommandPlanBase::formatGiven() {
    if (m_actionType != CreateAction || m_planType == RestorePlan || isSet(m_formatOption))
        return true;
    return printRefusal(tr("Options [ ") + names(m_formatOption) + tr(" ] is mandatory (Possible: ") +
                        m_formatOption.valueName() + QStringLiteral(")"));
}

bool CommandPlanBase::formatKnown() {
    if (!isSet(m_formatOption) || m_planFormatValue.contains(value(m_formatOption)))
        return true;
    return printRefusal(tr("Options [ ") + names(m_formatOption) + tr(" ] has wrong value (Possible: ") +
                        m_formatOption.valueName() + QStringLiteral(")"));
}

// Tests presence only. Whether the given values come down to at least one item is decided by
// initIncludeExcludeItems, once there is a plan to put them in.
bool CommandPlanBase::sourceGiven() {
    if (m_actionType != CreateAction || isSet(m_sourceOption))
        return true;
    return printRefusal(tr("Option [ ") + names(m_sourceOption) + tr(" ] is mandatory"));
}

bool CommandPlanBase::storageClassKnown() {
    const QString storageClass = value(m_storageClassOption);
    if (!isSet(m_storageClassOption) || m_amazonStorageClassValue.contains(storageClass) ||
        m_azureStorageClassValue.contains(storageClass))
        return true;
    return printRefusal(tr("Options [ ") + names(m_storageClassOption) +
                        tr(" ] has wrong value.\nPossible values:\nAmazon (Standard, StandardIA, OneZoneIA, "
                           "Glacier, Intelligent, GlacierIR, DeepArchive) \nAzure (hot, cool, archive) \n"));
}

// The rate is judged for restore plans alone; with another plan type the option passes unread.
bool CommandPlanBase::retrievalRateKnown() {
    if (m_planType != RestorePlan || !isSet(m_glacierRetrievalRateOption) ||
        m_retrievalModeValue.contains(value(m_glacierRetrievalRateOption)))
        return true;
    return printRefusal(tr("Options [ ") + names(m_glacierRetrievalRateOption) +
                        tr(" ] has wrong value.\nPossible values:\nExpedited, Standard, Bulk, Skip.\n"));
}

// A switch that is not given passes; setSwitchModeOption prints the message of a bad value.
bool CommandPlanBase::switchesPass(std::initializer_list<const QCommandLineOption*> switches) {
    // The walk stops at the first bad switch, so of two bad ones only the one listed first is
    // reported. The list holds pointers because an initializer_list of options would copy each of
    // them.
    for (const QCommandLineOption* option : switches) {
        if (isSet(*option) && !setSwitchModeOption(*option, false))
            return false;
    }
    return true;
}

// A new on/off option has to be added to this list, or to the one in retentionSwitchesValid, for
// its word to be checked by these rules.
bool CommandPlanBase::switchesValid() {
    return switchesPass({&m_restoreOnceOption,
                         &m_sseOption,
                         &m_transferAccelerationOption,
                         &m_syncOption,
                         &m_hiddenOption,
                         &m_skipInUseOption,
                         &m_saveConfigOption,
                         &m_blockLevelOption,
                         &m_emptyOption,
                         &m_runMissedOption,
                         &m_detailedReportOption,
                         &m_consistencyCheckOption,
                         &m_preActionEnabledOption,
                         &m_postActionEnabledOption,
                         &m_restoreDeletedFilesOption,
                         &m_compressionOption,
                         &m_preActionExitOnFailOption,
                         &m_postActionRunOnFailOption,
                         &m_overwriteFilesOption,
                         &m_restoreNewFilesOption,
                         &m_encryptionOption});
}

// Looks only at creation with encryption turned on. The hint is searched with case respected: with
// the password Rain7, the hint 'like Rain7' is refused while 'like rain7' passes.
bool CommandPlanBase::encryptionPasswordFits() {
    if (m_actionType != CreateAction || !isTrue(m_encryptionOption))
        return true;
    if (!isSet(m_encryptionPasswordOption))
        return printRefusal(tr("Encryption password need to be specified.\n"));
    if (isSet(m_encryptionHintOption) &&
        value(m_encryptionHintOption).contains(value(m_encryptionPasswordOption), Qt::CaseSensitive))
        return printRefusal(tr("The hint can't contain the password.\n"));
    return true;
}

bool CommandPlanBase::encryptionAlgorithmKnown() {
    if (!isSet(m_encryptionAlgorithmOption) ||
        m_encryptionAlgorithmValue.contains(value(m_encryptionAlgorithmOption)))
        return true;
    return printRefusal(
        tr("Wrong encryption algorithm.\nPossible values for encryption-algorithm option are: "
           "aes-128, aes-192, aes-256.\n"));
}

bool CommandPlanBase::retentionPolicyKnown() {
    if (!isSet(m_retentionPolicyOption) || m_retentionTypeValue.contains(value(m_retentionPolicyOption)))
        return true;
    return printRefusal(tr("Options [ ") + names(m_retentionPolicyOption) +
                        tr(" ] must be set to one of the values: \"Default\", \"Custom\".\n"));
}

bool CommandPlanBase::retentionSwitchesValid() {
    return switchesPass({&m_nbfRetentionPolicyOption, &m_deleteVersionOlderOption, &m_deleteLocallyOption,
                         &m_keepLastVersionOption, &m_keepVersionOption});
}

bool CommandPlanBase::deleteVersionOlderTypeKnown() {
    const QString type = value(m_deleteVersionOlderTypeOption);
    // The age table also serves keepBackupTypeKnown, where Year is allowed, so Year is shut out
    // here separately. The contains test is needed as well: value() of a missing key gives a
    // default value, which could pass as an age other than Year.
    if (!isSet(m_deleteVersionOlderTypeOption) ||
        (m_ageTypeValue.contains(type) && m_ageTypeValue.value(type) != Year))
        return true;
    return printRefusal(
        tr("Delete version older type has wrong value\nPossible: \"Month\", \"Week\", \"Day\"\n"));
}

bool CommandPlanBase::keepBackupTypeKnown() {
    if (!isSet(m_keepBackupTypeOption) || m_ageTypeValue.contains(value(m_keepBackupTypeOption)))
        return true;
    return printRefusal(
        tr("Keep backup type has wrong value\nPossible: \"Year\", \"Month\", \"Week\", \"Day\"\n"));
}

// toInt gives 0 for text that is not a decimal number and for a number too large for an int, so
// the single lower bound refuses 'abc' and '99999999999' as well as '0' and '-3'.
// keepVersionNumberValid works the same way.
bool CommandPlanBase::deleteVersionOlderAgeValid() {
    if (!isSet(m_deleteVersionOlderAgeOption) || value(m_deleteVersionOlderAgeOption).toInt(nullptr, 10) >= 1)
        return true;
    return printRefusal(tr("Delete version older age must be greater or equal \"1\"\n"));
}

bool CommandPlanBase::deleteDateTypeKnown() {
    if (!isSet(m_deleteDateTypeOption) || VersionTypeValue.contains(value(m_deleteDateTypeOption)))
        return true;
    return printRefusal(tr("Delete data type must be '") + VersionTypeName.value(VersionType::BackupDate) +
                        tr("' or '") + VersionTypeName.value(VersionType::ModificationDate) +
                        QStringLiteral("'.\n"));
}

bool CommandPlanBase::keepVersionNumberValid() {
    if (!isSet(m_keepVersionNumberOption) || value(m_keepVersionNumberOption).toInt(nullptr, 10) >= 1)
        return true;
    return printRefusal(tr("Keep version number must be greater or equal \"1\"\n"));
}

bool CommandPlanBase::keepBackupNumberValid() {
    // Read before it is known whether the option was given; isSet below settles that case first.
    // Unreadable text becomes 0 and falls under the lower bound, so 1 and 999 pass while 0, 1000
    // and 'ten' are refused.
    const int number = value(m_keepBackupNumberOption).toInt(nullptr, 10);
    if (!isSet(m_keepBackupNumberOption) || (number >= 1 && number <= 999))
        return true;
    return printRefusal(tr("Keep backup number must be in rang [1-999].\n"));
}

// The delay is demanded only when the switch is true. A delay given without the switch passes here
// and still has its range checked by the next rule.
bool CommandPlanBase::deleteLocallyDelayGiven() {
    if (!isTrue(m_deleteLocallyOption) || isSet(m_deleteLocallyDelayOption))
        return true;
    return printRefusal(tr("--delete-locally-delay option is mandatory.\n"));
}

bool CommandPlanBase::deleteLocallyDelayValid() {
    const int delay = value(m_deleteLocallyDelayOption).toInt(nullptr, 10);
    if (!isSet(m_deleteLocallyDelayOption) || (delay >= 0 && delay <= 99999))
        return true;
    return printRefusal(tr("Delete locally files count must be in range from \"0\" to \"99999\"\n"));
}

// Both schedules go through the same check, and a failure in m_schedule ends it before
// m_fullSchedule is examined.
bool CommandPlanBase::schedulesValid() {
    return checkScheduleParameters(m_schedule) && checkScheduleParameters(m_fullSchedule);
}

bool CommandPlanBase::notificationKnown() {
    if (!isSet(m_notificationOption) || m_notificationTypeValue.contains(value(m_notificationOption)))
        return true;
    return printRefusal(tr("Wrong notification type. Possible values: on, off, error-only.\n"));
}

bool CommandPlanBase::fileMaskPaired() {
    // A type equal to the AllMask name may stand alone or with a mask; otherwise type and mask
    // must be both given or both absent. This runs before fileMaskTypeKnown, so an unknown type
    // without a mask is reported as a conflict, while with a mask it gets past here and is refused
    // there as a wrong value.
    const bool allMasks =
        isSet(m_fileMaskTypeOption) && value(m_fileMaskTypeOption) == m_fileMaskTypeName.value(AllMask);
    if (allMasks || isSet(m_fileMaskTypeOption) == isSet(m_fileMaskOption))
        return true;
    return printRefusal(tr("Parameter conflict: [ ") + names(m_fileMaskTypeOption) + tr(" ] and [ ") +
                        names(m_fileMaskOption) + tr(" ] can't be set separately.\n"));
}

bool CommandPlanBase::fileMaskTypeKnown() {
    if (!isSet(m_fileMaskTypeOption) || m_fileMaskTypeValue.contains(value(m_fileMaskTypeOption)))
        return true;
    return printRefusal(tr("File mask type must be \"all\", \"backup\" or \"skip\"\n"));
}

// The dependency goes one way: the overwrite option may be given alone, and here only its presence
// counts, not its value.
bool CommandPlanBase::restoreNewFilesPaired() {
    if (!isSet(m_restoreNewFilesOption) || isSet(m_overwriteFilesOption))
        return true;
    return printRefusal(tr("Parameter conflict: [ ") + names(m_restoreNewFilesOption) +
                        tr(" ] can't be set separately from [ ") + names(m_overwriteFilesOption) +
                        QStringLiteral(" ].\n"));
}

} // namespace ZUN::CLI
