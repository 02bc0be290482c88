/*
 * Adds the request signature version to a Minio account. The version exists in three forms: the
 * enum number in signatureVersionValue, a name in the configuration and a separate number in the
 * stored account. cloudConfig and initParams translate between them, and cloudConfig comes first
 * because it completes an edit.
 */
#include "cli-gen2/account/S3CompatibleAccount.h"

#include "definitions/CliTables.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"

namespace ZUN::CLI {

namespace {
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud::AmazonS3Like;
using Signature = KOR::Cloud::Info::AmazonS3Like::Signature;
} // namespace

S3CompatibleAccount::S3CompatibleAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType,
                                         QObject* parent)
    : MinioAccount(row, commandType, parent) {
    // Add starts from V2; an edit stays null so that cloudConfig can tell that no version was
    // chosen.
    if (isAdd())
        signatureVersionValue = static_cast<int>(Signature::V2);
    addOption(signatureVersionOption, true);
}

QMap<QString, QVariant> S3CompatibleAccount::cloudConfig() {
    QMap<QString, QVariant> config = MinioAccount::cloudConfig();
    if (isEdit() && signatureVersionValue.isNull()) {
        const int stored = storedParams().value(Stored::Signature).toInt();
        // A stored number other than the one for V2 is read as V4.
        signatureVersionValue =
            static_cast<int>(stored == Stored::SignatureValue::V2 ? Signature::V2 : Signature::V4);
    }
    config.insert(KOR::Cloud::Config::AmazonS3Like::Signature::Key,
                  SignatureVersionName.value(static_cast<Signature>(signatureVersionValue.toInt())));
    return config;
}

QJsonObject S3CompatibleAccount::initParams() {
    QJsonObject params = MinioAccount::initParams();
    // The stored numbers are constants of their own, so the enum value is mapped and not written
    // directly; whatever is not V4 is stored as V2.
    params.insert(Stored::Signature, signatureVersionValue.toInt() == static_cast<int>(Signature::V4)
                                         ? Stored::SignatureValue::V4
                                         : Stored::SignatureValue::V2);
    return params;
}

} // namespace ZUN::CLI
