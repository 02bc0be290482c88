/*
 * Collects the keys, bucket, prefix and TLS choice of an S3-style account and produces two forms
 * of them: the configuration for talking to the cloud and the parameters to store. process() reads
 * the command line and ends in updateAccount(). In an edit, cloudConfig() also fills the gaps from
 * the stored account, so it has to run before initParams(), which reads the same members.
 */
#include "cli-gen2/account/AmazonBaseAccount.h"

#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/crypt/CryptNS.h"

namespace ZUN::CLI {

namespace {
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
}

AmazonBaseAccount::AmazonBaseAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType,
                                     QObject* parent)
    : BaseAccount(row, commandType, parent)
    , accessKeyOption({QStringLiteral("a"), QStringLiteral("access-key")}, tr("Access key"),
                      QStringLiteral("accessKey"))
    , secretKeyOption({QStringLiteral("s"), QStringLiteral("secret-key")}, tr("Secret key"),
                      QStringLiteral("secretKey"))
    , bucketOption({QStringLiteral("b"), QStringLiteral("bucket")}, tr("Bucket name"),
                   QStringLiteral("bucketName")) {
    // Defaults are set for an add only. In an edit the TLS value stays null until an option sets
    // it, and null is what later makes cloudConfig() look at the stored account.
    if (isAdd()) {
        useSslValue = true;
        prefixValue = defaultPrefix();
    }
    addOption(accessKeyOption, false);
    addOption(secretKeyOption, false);
    addOption(bucketOption, true);
    addOption(prefixOption, true);
    addOption(sslOption, true);
}

int AmazonBaseAccount::process(const QStringList& args) {
    const int result = BaseAccount::process(args);
    if (result != ProcessStarted)
        return result;
    if (isAdd()) {
        // The checks short-circuit, so the first missing option ends the command and the later
        // ones are not looked at.
        if (!setMandatoryOption(accessKeyOption, accessKeyValue) ||
            !setMandatoryOption(secretKeyOption, secretKeyValue) ||
            !setMandatoryOption(bucketOption, bucketValue))
            return ProcessUnknownCommand;
    } else {
        setOptionalOption(accessKeyOption, accessKeyValue);
        setOptionalOption(secretKeyOption, secretKeyValue);
        setOptionalOption(bucketOption, bucketValue);
    }
    // In an edit without the bucket option this is still empty; cloudConfig() sets it again once
    // it has the stored bucket.
    containerName = bucketValue.toString();
    containerCheck = true;
    certificatePrompt = true;
    if (!readSwitch(sslOption, useSslValue))
        return ProcessUnknownCommand;
    setOptionalOption(prefixOption, prefixValue);
    return updateAccount();
}

QMap<QString, QVariant> AmazonBaseAccount::cloudConfig() {
    QMap<QString, QVariant> config = BaseAccount::cloudConfig();
    if (isEdit()) {
        fillFromStored(accessKeyValue, Stored::AmazonS3Like::AccessKey);
        fillSecretFromStored(secretKeyValue, Stored::AmazonS3Like::SecretKey);
        // A stored false stays false, but an account with no stored boolean gets TLS on.
        if (useSslValue.isNull()) {
            const QJsonValue stored = storedParams().value(Stored::UseSsl);
            useSslValue = stored.isBool() ? stored.toBool() : true;
        }
        if (bucketValue.isNull()) {
            bucketValue = storedText(Stored::ContainerName);
            containerName = bucketValue.toString();
        }
    }
    config.insert(KOR::Cloud::Config::AmazonS3Like::AccessKey, accessKeyValue.toString());
    config.insert(KOR::Cloud::Config::AmazonS3Like::SecretKey, secretKeyValue.toString());
    config.insert(KOR::Cloud::Api::Config::Http::UseSsl, useSslValue.toBool());
    config.insert(KOR::Cloud::OperationConfig::ContainerName, bucketValue.toString());
    return config;
}

// The secret key is encrypted here, whereas cloudConfig() passes it on in plain form.
QJsonObject AmazonBaseAccount::initParams() {
    return QJsonObject{
        {Stored::AmazonS3Like::AccessKey, accessKeyValue.toString()},
        {Stored::AmazonS3Like::SecretKey, SHARED::cryptNS::encrypt_local_password(secretKeyValue.toString())},
        {Stored::ContainerName, bucketValue.toString()},
        {Stored::UseSsl, useSslValue.toBool()},
    };
}

} // namespace ZUN::CLI
