/*
 * Puts the storage class, file mask, compression, encryption, empty-folder and retention options
 * into a backup plan. Most setters touch a setting only when its option is given, so an edited
 * plan keeps the rest of what it has stored. Compression and encryption first obey the branding
 * switches, and a change to either in an edited plan sets m_forceFullBackup. Some setters throw
 * their failure text, while setRetentionPolicy() prints it and returns false; either can happen
 * after part of the plan was changed, so a plan that failed must not be stored.
 */
#include "cli-gen2/plan/CommandPlanBase.h"

#include "definitions/Branding.h"
#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"

namespace ZUN::CLI {

using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::BackupStorageInfo;
using ZUN::Info::Plan::RetentionPolicy;
namespace Keys = ZUN::Defines::RebrandingKeys;

namespace {

bool branding(const QString& key) {
    return ZUN::Defines::Rebranding::instance()->value(key).toBool();
}

// Names an option in messages with all its spellings: the names k and keep give "[k,keep]".
QString bracketed(const QCommandLineOption& option) {
    return QLatin1Char('[') + option.names().join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

void CommandPlanBase::setStorageClass(BackupStorageInfo& storage, KOR::Cloud::Type type) {
    if (!isSet(m_storageClassOption))
        return;
    const QString storageClass = value(m_storageClassOption);
    // The account type picks the word table. The contains() test has to come before value(),
    // because QMap::value() answers 0 for an unknown word and that would pass as a real class.
    if (type == KOR::Cloud::Type::AmazonS3) {
        if (!m_amazonStorageClassValue.contains(storageClass))
            throw tr("Possible values for Amazon: Standard, StandardIA, OneZoneIA, Glacier, Intelligent, "
                     "GlacierIR, DeepArchive. \n");
        storage.setStorageClassAmazonS3(
            BackupStorageInfo::AmazonS3StorageClass(m_amazonStorageClassValue.value(storageClass)));
    } else if (type == KOR::Cloud::Type::AzureBlob) {
        if (!m_azureStorageClassValue.contains(storageClass))
            throw tr("Possible values for Azure: hot, cool, archive. \n");
        storage.setStorageClassAzureBlob(
            BackupStorageInfo::AzureBlobStorageClass(m_azureStorageClassValue.value(storageClass)));
    } else {
        throw tr("Warning: Storage class option should be use only for Amazon or Azure account.\n");
    }
}

void CommandPlanBase::setFileMaskType(BackupFile& plan) {
    if (!isSet(m_fileMaskTypeOption))
        return;
    // Only the names of BackupMask and SkipMask are compared; whatever other word arrives here
    // selects All.
    const QString maskType = value(m_fileMaskTypeOption);
    if (maskType == m_fileMaskTypeName.value(BackupMask))
        plan.setFilterType(BackupFile::UseIncludeMask);
    else if (maskType == m_fileMaskTypeName.value(SkipMask))
        plan.setFilterType(BackupFile::UseExcludeMask);
    else
        plan.setFilterType(BackupFile::All);
}

void CommandPlanBase::setCompression(BackupFile& plan) {
    // When compression is hidden by branding, its default is written to new and edited plans
    // alike, and giving the option is refused after that.
    if (!branding(Keys::Compression::Visible)) {
        plan.setUseCompression(branding(Keys::Compression::DefaultValue));
        if (isSet(m_compressionOption))
            throw tr("Warning: Compression cannot be changed, please contact your service provider.\n");
        return;
    }
    // Without the option a new plan keeps the plan's default and an edited one what it has.
    if (!isSet(m_compressionOption))
        return;
    const bool wanted = isTrue(m_compressionOption);
    // Asking for the state the plan already has is no change, so it does not cost an edited plan a
    // full backup.
    if (plan.useCompression() == wanted)
        return;
    plan.setUseCompression(wanted);
    if (m_actionType == EditAction)
        m_forceFullBackup = true;
}

// The steps build on each other: switch, algorithm and password are applied first, because the
// hint check and the final password check read the resulting state and not the options.
void CommandPlanBase::setEncryption(BackupFile& plan) {
    auto& encryption = plan.encryption();
    if (!branding(Keys::Encryption::Visible)) {
        // Under the provider's lock a new plan is not encrypted, and a stored plan keeps what it
        // has: the lock forbids changing encryption, not a plan's existing state.
        if (m_actionType == CreateAction)
            encryption.setEnabled(false);
        if (isSet(m_encryptionOption) || isSet(m_encryptionAlgorithmOption) ||
            isSet(m_encryptionPasswordOption) || isSet(m_encryptionHintOption))
            throw tr("Warning: Encryption cannot be changed, please contact your service provider");
        return;
    }
    bool changed = false;
    // The option's word is compared with the word for the present state, so repeating that state
    // does not count as a change. A given algorithm or password does count, even when it equals
    // the stored one.
    if (isSet(m_encryptionOption) &&
        value(m_encryptionOption) != SwitchModeName.value(encryption.isEnabled())) {
        encryption.setEnabled(isTrue(m_encryptionOption));
        changed = true;
    }
    if (isSet(m_encryptionAlgorithmOption)) {
        encryption.setEncryptionType(ZUN::Info::Plan::Backup::Encyption::Type(
            m_encryptionAlgorithmValue.value(value(m_encryptionAlgorithmOption))));
        // Without the option a new plan gets Aes256, and so does an edited plan whose stored type
        // is 6; any other stored type stays. This default does not mark the plan as changed.
        changed = true;
    } else if (m_actionType == CreateAction || encryption.encryptionType() == 6) {
        encryption.setEncryptionType(ZUN::Info::Plan::Backup::Encyption::Aes256);
    }
    if (isSet(m_encryptionPasswordOption)) {
        encryption.setPassword(value(m_encryptionPasswordOption));
        changed = true;
    }
    if (isSet(m_encryptionHintOption)) {
        const QString hint = value(m_encryptionHintOption);
        // Compares with the password as it stands after the step above, whether just given or
        // stored. Case matters: with the password "Abc" the hint "my Abc" is refused, but "my abc"
        // passes.
        if (hint.contains(encryption.password(), Qt::CaseSensitive))
            throw tr("The hint can't contain the password.\n");
        // Kept as Base64 of the UTF-8 text, so "dog" is stored as "ZG9n" and a reader has to
        // decode it. A new hint alone forces no full backup.
        encryption.setHint(hint.toUtf8().toBase64());
    }
    // Checked last, so encryption can be switched on without the password option when the plan
    // already holds a password.
    if (encryption.isEnabled() && encryption.password().isEmpty())
        throw tr("Need to set encryption password.\n");
    if (changed && m_actionType == EditAction)
        m_forceFullBackup = true;
}

void CommandPlanBase::setBackupEmptyFolders(BackupFile& plan) {
    using KOR::Cloud::Type;
    // Relies on loadConnectionInfo() or cloudType() having filled m_storageType earlier.
    const Type type = m_storageType;
    const bool keepsFolders = (KOR::Cloud::S3Compatible.contains(type) && type != Type::Minio) ||
                              type == Type::FileSystem || type == Type::Sftp ||
                              KOR::Cloud::AmazonS3.contains(type);
    // Written on every call, unlike most settings here: for a storage type outside the list above
    // the flag becomes false whatever the option says.
    plan.setBackupEmptyFolders(keepsFolders && isTrue(m_emptyOption));
}

// The policy type is settled first, since the branch for the new backup format depends on it. That
// branch returns early; everything after it applies to the current format only.
bool CommandPlanBase::setRetentionPolicy(BackupFile& plan, bool isNbf) {
    RetentionPolicy& policy = plan.retentionPolicy();
    if (isSet(m_nbfRetentionPolicyOption)) {
        if (!isNbf) {
            KOR::KorDebug("").output() << tr("Option ") << bracketed(m_nbfRetentionPolicyOption)
                                       << tr(" is used only for nbf.") << "\n";
            return false;
        }
        // Only the word for false selects the default policy; any other word gives the custom one.
        policy.setType(value(m_nbfRetentionPolicyOption) == SwitchModeName.value(false)
                           ? RetentionPolicy::DefaultPolicy
                           : RetentionPolicy::CustomPolicy);
    }
    if (isSet(m_retentionPolicyOption)) {
        if (isNbf) {
            KOR::KorDebug("").output() << tr("Option ") << bracketed(m_retentionPolicyOption)
                                       << tr(" is used only for cbf.") << "\n";
            return false;
        }
        policy.setType(value(m_retentionPolicyOption) ==
                               m_retentionTypeName.value(RetentionPolicy::DefaultPolicy)
                           ? RetentionPolicy::DefaultPolicy
                           : RetentionPolicy::CustomPolicy);
    }
    // Edited as a copy and written back whole, so count and unit can be given separately: with 30
    // stored as the count, giving only a unit keeps the 30.
    RetentionPolicy::FileAge age = policy.deleteFileAge();
    if (isNbf) {
        // Takes the type just set by the option, or the stored one without it. An edited plan that
        // is already custom therefore accepts a new number or type without repeating the policy
        // option.
        const bool custom = policy.type() == RetentionPolicy::CustomPolicy;
        policy.setUseDeleteOlder(custom);
        const auto notCustom = [this](const QCommandLineOption& option) {
            KOR::KorDebug("").output()
                << tr("Options ") << bracketed(option) << tr(" is mandatory with ")
                << bracketed(m_nbfRetentionPolicyOption).chopped(1) << tr("] true") << "\n";
            return false;
        };
        if (isSet(m_keepBackupNumberOption)) {
            if (!custom)
                return notCustom(m_keepBackupNumberOption);
            age.count = value(m_keepBackupNumberOption).toInt(nullptr, 10);
        }
        if (isSet(m_keepBackupTypeOption)) {
            if (!custom)
                return notCustom(m_keepBackupTypeOption);
            age.unit = RetentionPolicy::AgeType(m_ageTypeValue.value(value(m_keepBackupTypeOption)));
        }
        policy.setDeleteFileAge(age);
        return true;
    }
    if (isSet(m_deleteVersionOlderOption))
        policy.setUseDeleteOlder(isTrue(m_deleteVersionOlderOption));
    if (isSet(m_deleteVersionOlderAgeOption))
        age.count = value(m_deleteVersionOlderAgeOption).toInt(nullptr, 10);
    if (isSet(m_deleteVersionOlderTypeOption)) {
        const QString unit = value(m_deleteVersionOlderTypeOption);
        // A unit of Year, or a word missing from the table, leaves the stored unit in place. The
        // new format's branch above does take Year.
        if (m_ageTypeValue.contains(unit) && m_ageTypeValue.value(unit) != Year)
            age.unit = RetentionPolicy::AgeType(m_ageTypeValue.value(unit));
    }
    policy.setDeleteFileAge(age);
    if (isSet(m_keepLastVersionOption))
        policy.setUseKeepLastVersion(isTrue(m_keepLastVersionOption));
    if (isSet(m_keepVersionOption)) {
        if (isTrue(m_keepVersionOption)) {
            // Without a number the stored one stays in force. Switching the option off clears only
            // the flag, so the number is still there when it is switched on again.
            policy.setUseKeepVersion(true);
            policy.setKeepVersion(isSet(m_keepVersionNumberOption)
                                      ? value(m_keepVersionNumberOption).toInt(nullptr, 10)
                                      : policy.keepVersion());
        } else {
            policy.setUseKeepVersion(false);
        }
    }
    // Deleting local files and the choice of date apply to file plans only; for other plan types
    // those options are passed over without a message.
    if (plan.type() != ZUN::Info::Plan::Base::FileType)
        return true;
    if (isSet(m_deleteLocallyOption)) {
        if (isTrue(m_deleteLocallyOption)) {
            policy.setUseDeleteLocaly(true);
            // Same pattern as for kept versions: a delay that is not given leaves the stored
            // delay.
            policy.setDeleteLocalyAfter(isSet(m_deleteLocallyDelayOption)
                                            ? value(m_deleteLocallyDelayOption).toInt(nullptr, 10)
                                            : policy.deleteLocalyAfter());
        } else {
            policy.setUseDeleteLocaly(false);
        }
    }
    if (isSet(m_deleteDateTypeOption))
        policy.setUseBackupDate(VersionTypeValue.value(value(m_deleteDateTypeOption)) ==
                                VersionType::BackupDate);
    return true;
}

} // namespace ZUN::CLI
