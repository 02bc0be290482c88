/*
 * Applies the backup-plan options to a BackupFile held by reference, one group of settings per
 * step. Most steps raise m_failed on entry and clear it at the end, so an early return counts as
 * failure; the full-schedule step raises it only for a refused value. Where branding hides a
 * setting, the plan gets a forced value and a given option brings a warning, not a failure.
 * Setters run while the options are still being read, so a failed step can leave the plan partly
 * changed.
 */
#include "cli-classic/plan/BackupPlanModifier.h"

#include "common/CommonHelpers.h"
#include "definitions/Branding.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"
#include "platform/plan/BackupFile.h"

#include <QMap>
#include <QObject>

namespace {
namespace Keys = ZUN::Defines::RebrandingKeys;
using ZUN::Info::Plan::BackupFile;
using StorageInfo = ZUN::Info::Plan::Backup::StorageInfo;
using Encyption = ZUN::Info::Plan::Backup::Encyption;

QVariant branding(const QString& key) {
    return ZUN::Defines::Rebranding::instance()->value(key);
}

// A yes/no option of the plan and the setter it goes to.
struct YesNoOption {
    int key;
    // A member pointer lets one loop in initCommonBackup serve switches that differ only in key
    // and setter.
    void (BackupFile::*set)(bool);
};

// Keys must be lower case, because the given word is lowered before the lookup; a key with a
// capital would never match. The Azure table below follows the same rule.
const QMap<QString, StorageInfo::AmazonS3StorageClass> amazonClasses{
    {QStringLiteral("standard"), StorageInfo::Standard},
    {QStringLiteral("standardia"), StorageInfo::StandardIA},
    {QStringLiteral("onezoneia"), StorageInfo::OneZoneIA},
    {QStringLiteral("glacier"), StorageInfo::Glacier},
    {QStringLiteral("intelligent"), StorageInfo::Intelligent},
    {QStringLiteral("deeparchive"), StorageInfo::DeepArchive},
    {QStringLiteral("glacierir"), StorageInfo::GlacierIR}};

const QMap<QString, StorageInfo::AzureBlobStorageClass> azureTiers{
    {QStringLiteral("hot"), StorageInfo::Hot},
    {QStringLiteral("cool"), StorageInfo::Cool},
    {QStringLiteral("archive"), StorageInfo::Archive}};

} // namespace

// The plan is kept by reference, so it must outlive the modifier.
BackupPlanModifier::BackupPlanModifier(BackupFile& plan, Options::ValueTable& values)
    : PlanModifier(values, plan)
    , m_backupPlan(plan) {}

void BackupPlanModifier::initStorageSpecific() {
    m_failed = true;
    // A refused SSE or acceleration word fails the step once the other storage options are read.
    bool ok = true;
    StorageInfo& storage = m_backupPlan.storageInfo();

    // The branded settings in this step follow one pattern: hidden means the branding default is
    // written whether or not the option was given, visible means only a non-empty value changes
    // the plan.
    if (!branding(Keys::SSE::Visible).toBool()) {
        storage.setUseSSE(branding(Keys::SSE::DefaultValue).toBool());
        if (contains(Options::UseSSE))
            print(QObject::tr("Warning: SSE cannot be changed, please contact your service provider\n"));
    } else if (!value(Options::UseSSE).isEmpty()) {
        ok = applyYesNo(Options::UseSSE, storage, &StorageInfo::setUseSSE);
    }

    namespace Accelerate = Keys::AmazonS3::S3Accelerate;
    if (!branding(Accelerate::Visible).toBool()) {
        storage.setUseS3Accelerated(branding(Accelerate::DefaultValue).toBool());
        if (contains(Options::UseS3Accelerate))
            print(
                QObject::tr("Warning: Amazon S3 Transfer Acceleration cannot be changed, please contact your "
                            "service provider\n"));
    } else if (!value(Options::UseS3Accelerate).isEmpty()) {
        // applyYesNo stands before "&& ok" so that it still runs after SSE was refused. With the
        // operands swapped, the short circuit would skip this option.
        ok = applyYesNo(Options::UseS3Accelerate, storage, &StorageInfo::setUseS3Accelerated) && ok;
    }

    namespace StorageClass = Keys::AmazonS3::StorageClass;
    if (!branding(StorageClass::Visible).toBool()) {
        storage.setStorageClassAmazonS3(
            StorageInfo::AmazonS3StorageClassFromString(branding(StorageClass::DefaultValue).toString()));
        if (contains(Options::AmazonStorageClass))
            print(
                QObject::tr("Warning: Amazon S3 Storage Class cannot be changed, please contact your service "
                            "provider\n"));
    } else if (!value(Options::AmazonStorageClass).isEmpty()) {
        const QString word = value(Options::AmazonStorageClass).toLower();
        // The word is looked up first because QMap::value() returns a default-constructed class
        // for an unknown key, which would hide a typing error.
        if (!amazonClasses.contains(word)) {
            print(QObject::tr("Wrong Amazon S3 Storage Class specified\n"));
            return;
        }
        storage.setStorageClassAmazonS3(amazonClasses.value(word));
    }

    // This runs after the class option and overwrites its result: class "glacier" followed by "no"
    // here ends as Standard, and "yes" ends as OneZoneIA.
    if (!value(Options::UseOneZoneIA).isEmpty()) {
        bool oneZone = false;
        if (!ZUN::CLI::CommonHelpers::readYesNo(value(Options::UseOneZoneIA), &oneZone))
            return;
        storage.setStorageClassAmazonS3(oneZone ? StorageInfo::OneZoneIA : StorageInfo::Standard);
    }

    if (!value(Options::AzureBlobTier).isEmpty()) {
        const QString word = value(Options::AzureBlobTier).toLower();
        if (!azureTiers.contains(word)) {
            print(QObject::tr("Wrong Microsoft Azure Blob Storage tier specified\n"));
            return;
        }
        storage.setStorageClassAzureBlob(azureTiers.value(word));
    }
    // Reaching this line means no value caused an early return; only a refused SSE or acceleration
    // word can still fail the step.
    m_failed = !ok;
}

void BackupPlanModifier::initIncludeExcludeItems() {
    m_failed = true;
    QStringList items;
    ZUN::CLI::CommonHelpers::PrepareList(m_values.values(Options::IncludeItem), &items);
    // Without item options the step passes only if the plan already holds items, which lets an
    // edit leave them out.
    if (items.isEmpty() && m_backupPlan.items().isEmpty()) {
        print(QObject::tr("At least one file or directory for backup should be specified.\n"));
        return;
    }
    // Given items replace the whole stored list; they are not added to it. The exclusions below
    // work the same way.
    if (!items.isEmpty())
        m_backupPlan.setItems(items);
    QStringList excluded;
    ZUN::CLI::CommonHelpers::PrepareList(m_values.values(Options::ExcludeItem), &excluded);
    if (!excluded.isEmpty())
        m_backupPlan.setExcludeItems(excluded);
    m_failed = false;
}

void BackupPlanModifier::initCommonBackup() {
    m_failed = true;
    // An empty value leaves the plan's setting as it is. A refused word fails the step once
    // compression is read too.
    bool ok = true;
    const YesNoOption switches[]{{Options::BackupEmptyFolders, &BackupFile::setBackupEmptyFolders},
                                 {Options::ExcludeSystem, &BackupFile::setExcludeSystemAndHidden},
                                 {Options::SavePlanToCloud, &BackupFile::setSavePlanInCloud},
                                 {Options::BlockLevelBackup, &BackupFile::setUseDifferentialUpload}};
    for (const YesNoOption& given : switches) {
        // The call comes before "&& ok", so a refused switch does not stop the later ones from
        // being read.
        if (!value(given.key).isEmpty())
            ok = applyYesNo(given.key, m_backupPlan, given.set) && ok;
    }
    // initCompression() is called first in the condition, so it runs even when a switch was
    // refused. Either failure then ends the step before encryption is touched.
    if (!initCompression() || !ok)
        return;
    if (!initEncryption())
        return;

    const QString includeMasks = value(Options::IncludeFileMask);
    const QString excludeMasks = value(Options::ExcludeFileMask);
    // Both masks write the same filter list and differ only in its type, so a plan can hold one
    // kind at a time.
    if (!includeMasks.isEmpty() && !excludeMasks.isEmpty()) {
        print(QObject::tr("You can't use -ifm and -efm simultaneously\n"));
        return;
    }
    if (!includeMasks.isEmpty()) {
        m_backupPlan.setFilterType(BackupFile::UseIncludeMask);
        // Spaces go before the split, so "*.doc, *.txt" gives "*.doc" and "*.txt". remove() edits
        // in place, hence the copy.
        m_backupPlan.setFilter(QString(includeMasks).remove(QLatin1Char(' ')).split(QLatin1Char(',')));
    }
    if (!excludeMasks.isEmpty()) {
        m_backupPlan.setFilterType(BackupFile::UseExcludeMask);
        m_backupPlan.setFilter(QString(excludeMasks).remove(QLatin1Char(' ')).split(QLatin1Char(',')));
    }
    // Folders are split at semicolons and keep their spaces, unlike the masks, since folder names
    // may contain them.
    if (!value(Options::SkipFolders).isEmpty())
        m_backupPlan.setExcludeFolderList(value(Options::SkipFolders).split(QLatin1Char(';')));
    m_failed = false;
}

bool BackupPlanModifier::initCompression() {
    const bool allowed = branding(Keys::Compression::Visible).toBool();
    const bool providerDefault = branding(Keys::Compression::DefaultValue).toBool();
    // The forced value has to be written before the return for a missing option; otherwise a run
    // without -c would leave the plan's old setting in force.
    if (!allowed)
        m_backupPlan.setUseCompression(providerDefault);
    if (!contains(Options::UseCompression))
        return true;
    // A locked option is not an error: the warning is printed and true lets the remaining steps go
    // on.
    if (!allowed) {
        print(QObject::tr("Warning: Compression cannot be changed, please contact your service provider\n"));
        return true;
    }
    // An empty -c takes the provider's default.
    if (value(Options::UseCompression).isEmpty()) {
        m_backupPlan.setUseCompression(providerDefault);
        return true;
    }
    return applyYesNo(Options::UseCompression, m_backupPlan, &BackupFile::setUseCompression);
}

bool BackupPlanModifier::initEncryption() {
    Encyption& encryption = m_backupPlan.encryption();
    const bool allowed = branding(Keys::Encryption::Visible).toBool();
    // Encryption the provider hides is switched off, also when no encryption option was given, so
    // this stands before the early return.
    if (!allowed)
        encryption.setEnabled(false);
    if (!contains(Options::EncryptionAlg) && !contains(Options::EncryptionPass))
        return true;
    if (!allowed) {
        print(QObject::tr("Warning: Encryption cannot be changed, please contact your service provider\n"));
        return true;
    }
    const QString algorithm = value(Options::EncryptionAlg).toLower();
    const QString password = value(Options::EncryptionPass);
    // A new password alone changes the password of an encrypted plan and keeps its algorithm; it
    // never switches encryption off behind the user's back.
    if (algorithm.isEmpty() && !password.isEmpty()) {
        if (!encryption.isEnabled()) {
            print(QObject::tr("Encryption algorithm need to be specified\n"));
            return false;
        }
        encryption.setPassword(password);
        return true;
    }
    // "no" wins over a password given with it: the password is not stored and encryption goes off.
    if (algorithm.isEmpty() || algorithm == QLatin1String("no")) {
        encryption.setEnabled(false);
        return true;
    }
    // The start value is never used as a result: getEncryptionType writes the type whenever it
    // returns true, and false leaves the function here.
    Encyption::Type type = Encyption::Aes128;
    if (!getEncryptionType(algorithm, &type))
        return false;
    encryption.setEncryptionType(type);
    // Naming an algorithm needs a password in the same run, even if the plan is already encrypted;
    // the stored one is not taken over. Encryption is enabled last, once type and password are
    // both set.
    if (password.isEmpty()) {
        print(QObject::tr("Encryption password need to be specified\n"));
        return false;
    }
    encryption.setPassword(password);
    encryption.setEnabled(true);
    return true;
}

// Each half sets m_failed anew, so the second must not run after a failed first: it would
// overwrite the failure with its own result.
void BackupPlanModifier::initActions() {
    m_failed = true;
    initPreAction();
    if (!m_failed)
        initPostAction();
}

void BackupPlanModifier::initPreAction() {
    m_failed = true;
    ZUN::Info::Plan::PreAction& action = m_backupPlan.actions().pre();
    if (!applyAction(action, Options::PreActionPath, Options::PreActionEnable,
                     QObject::tr("Pre action value can not be empty\n")))
        return;
    // An empty value makes the first operand false, so the step succeeds without calling
    // applyYesNo. Otherwise it fails exactly when the word is refused.
    m_failed =
        !value(Options::PreActionExitOnFail).isEmpty() &&
        !applyYesNo(Options::PreActionExitOnFail, action, &ZUN::Info::Plan::PreAction::setTerminateOnFailure);
}

void BackupPlanModifier::initPostAction() {
    m_failed = true;
    ZUN::Info::Plan::PostAction& action = m_backupPlan.actions().post();
    if (!applyAction(action, Options::PostActionPath, Options::PostActionEnable,
                     QObject::tr("Post action value can not be empty\n")))
        return;
    // The same scheme as in initPreAction: no value means success, a given word must be accepted.
    m_failed = !value(Options::PostActionRunOnFail).isEmpty() &&
               !applyYesNo(Options::PostActionRunOnFail, action,
                           &ZUN::Info::Plan::PostAction::setRunOnBackupFailure);
}

bool BackupPlanModifier::applyAction(ZUN::Info::Plan::Action& action, int pathKey, int enableKey,
                                     const QString& emptyMessage) {
    // The path is applied before the switch. A new path enables the action, and the switch may
    // then turn it off again: a path together with "no" stores the program but leaves it disabled.
    if (contains(pathKey)) {
        if (value(pathKey).isEmpty()) {
            print(emptyMessage);
            return false;
        }
        action.setProgram(value(pathKey));
        action.setEnabled(true);
    }
    if (contains(enableKey)) {
        // An empty value keeps the action's switch as it is.
        bool enabled = action.isEnabled();
        if (!value(enableKey).isEmpty() && !ZUN::CLI::CommonHelpers::readYesNo(value(enableKey), &enabled))
            return false;
        // The program may come from this run or from the stored plan, but an action cannot be
        // switched on without one.
        if (enabled && action.program().isEmpty()) {
            print(emptyMessage);
            return false;
        }
        action.setEnabled(enabled);
    }
    return true;
}

// m_failed is not reset here, only raised, so the step counts on the value the steps before it
// left.
void BackupPlanModifier::initScheduleFull() {
    if (contains(Options::ScheduleFullForceRun)) {
        const QString force = value(Options::ScheduleFullForceRun);
        if (force == QLatin1String("no")) {
            m_backupPlan.setForceFullDiffSizeConditionEnable(false);
        } else {
            bool number = false;
            const int percent = force.toInt(&number);
            // toInt() clears the flag for text that is no whole number and for an empty string, so
            // an option without a value is refused too.
            if (!number) {
                m_failed = true;
                print(
                    QStringLiteral("Wrong \"-forceFull\" value specified. The value should either be set to "
                                   "\"no\" or lie in the range from 10 to 99"));
                return;
            }
            // Both ends are allowed: 10 and 99 pass, 9 and 100 do not. The check also makes the
            // later cast to quint16 lossless.
            if (percent < 10 || percent > 99) {
                m_failed = true;
                print(QStringLiteral("Wrong \"-forceFull\" value specified. The value should be in the range "
                                     "from 10 to 99"));
                return;
            }
            m_backupPlan.setForceFullDiffSizeConditionEnable(true);
            m_backupPlan.setForceFullDiffSizeCondition(quint16(percent));
        }
    }
    // Without any full-schedule data the stored schedule stays untouched; a size condition set
    // above is kept all the same.
    ScheduleData data = scheduleData(FullScheduleOffset);
    if (data.isEmpty())
        return;
    // Describing a schedule implies wanting it, so it is switched on unless the enable option was
    // given; that option's own value then stands.
    if (!contains(Options::ScheduleFullEnable) && scheduleOptionGiven(FullScheduleOffset, true))
        data.enable = QStringLiteral("yes");
    setSchedule(data, m_backupPlan.forceFullSchedule(), scheduleWords(true));
}

// Matching is by substring, so the order of the tests matters: "3des_168" also contains "des" and
// would be taken for plain Des if that test came first. The type is written only for a known word;
// on false the caller's value is unchanged.
bool getEncryptionType(const QString& word, Encyption::Type* type) {
    const QString algorithm = word.toLower();
    bool known = true;
    if (algorithm.contains(QLatin1String("aes"))) {
        // The part after the prefix is the key size: "aes_256" splits into an empty string and
        // "256". A bare "aes" has no separator, stays whole as "aes" and is refused.
        const QString bits = algorithm.split(QStringLiteral("aes_")).last();
        if (bits == QLatin1String("128"))
            *type = Encyption::Aes128;
        else if (bits == QLatin1String("192"))
            *type = Encyption::Aes192;
        else if (bits == QLatin1String("256"))
            *type = Encyption::Aes256;
        else
            known = false;
    } else if (algorithm.contains(QLatin1String("3des"))) {
        const QString bits = algorithm.split(QStringLiteral("3des_")).last();
        // 112 and 128 are two spellings of one choice, two-key Triple DES, whose 112 key bits take
        // 128 bits with parity.
        if (bits == QLatin1String("112") || bits == QLatin1String("128"))
            *type = Encyption::TripleDes112;
        else if (bits == QLatin1String("168"))
            *type = Encyption::TripleDes168;
        else
            known = false;
    } else if (algorithm.contains(QLatin1String("des"))) {
        *type = Encyption::Des;
    } else {
        known = false;
    }
    if (!known)
        KOR::KorDebug(QString()).output() << QObject::tr("Wrong encryption specified.\n");
    return known;
}
