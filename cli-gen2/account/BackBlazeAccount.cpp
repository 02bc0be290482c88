/*
 * Collects the two keys and the bucket of a Backblaze account and resolves the bucket, given by
 * name or id, to a pair of both. process() reads the options and ends in updateAccount(). The
 * other methods build on each other: cloudConfig() completes an edit from the stored account,
 * listContainers() fills the buckets map using cloudConfiguration, checkContainer() searches that
 * map and records the chosen pair, and initParams() stores the pair. Run out of this order, they
 * would work with empty values.
 */
#include "cli-gen2/account/BackBlazeAccount.h"

#include "common/CloudOperationWait.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/IOperation.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/OperationManager.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"
#include "common/Interruption.h"

#include <QJsonObject>

namespace ZUN::CLI {

namespace {
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
namespace B2 = KOR::Cloud::Config::BackBlaze;
} // namespace

BackBlazeAccount::BackBlazeAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType,
                                   QObject* parent)
    : BaseAccount(row, commandType, parent)
    , keyIdOption({QStringLiteral("k"), QStringLiteral("key-id")}, tr("Key ID"), QStringLiteral("keyId"))
    , bucketOption({QStringLiteral("b"), QStringLiteral("bucket")}, tr("Bucket name or id"),
                   QStringLiteral("bucketName"))
    , applicationKeyOption({QStringLiteral("a"), QStringLiteral("application-key")}, tr("Application key"),
                           QStringLiteral("applicationKey")) {
    if (isAdd())
        prefixValue = defaultPrefix();
    addOption(applicationKeyOption, false);
    addOption(keyIdOption, false);
    addOption(bucketOption, true);
    addOption(prefixOption, true);
}

int BackBlazeAccount::process(const QStringList& args) {
    const int result = BaseAccount::process(args);
    if (result != ProcessStarted)
        return result;
    if (isAdd()) {
        // The application key is checked first, then the key id and the bucket; the first one
        // missing ends the command.
        if (!setMandatoryOption(applicationKeyOption, applicationKeyValue) ||
            !setMandatoryOption(keyIdOption, keyIdValue) || !setMandatoryOption(bucketOption, bucketValue))
            return ProcessUnknownCommand;
    } else {
        setOptionalOption(applicationKeyOption, applicationKeyValue);
        setOptionalOption(keyIdOption, keyIdValue);
        setOptionalOption(bucketOption, bucketValue);
    }
    // This is the text checkContainer() compares with the listing. In an edit without the bucket
    // option it is empty until cloudConfig() copies the stored name into it.
    containerName = bucketValue.toString();
    containerCheck = true;
    setOptionalOption(prefixOption, prefixValue);
    return updateAccount();
}

QMap<QString, QVariant> BackBlazeAccount::cloudConfig() {
    QMap<QString, QVariant> config = BaseAccount::cloudConfig();
    if (isEdit()) {
        fillFromStored(keyIdValue, Stored::BackBlaze::AccountId);
        fillSecretFromStored(applicationKeyValue, Stored::BackBlaze::ApplicationKey);
        if (bucketValue.isNull()) {
            bucketValue = storedText(Stored::ContainerName);
            containerName = bucketValue.toString();
        }
    }
    config.insert(B2::AccountId, keyIdValue.toString().trimmed());
    config.insert(B2::ApplicationKey, applicationKeyValue.toString().trimmed());
    const QString bucket = bucketValue.toString().trimmed();
    // The container is written as name, bar, id. For a bucket "photos" with id "b42" that is
    // "photos|b42" once it is chosen or listed; before the listing the map has no entry and the
    // result is "photos|". Passing both texts to one arg() call keeps a percent sign in the name
    // from being taken for a placeholder.
    config.insert(KOR::Cloud::OperationConfig::ContainerName,
                  chosen ? QStringLiteral("%1|%2").arg(chosenBucketName, chosenBucketId)
                         : QStringLiteral("%1|%2").arg(bucket, buckets.value(bucket)));
    return config;
}

bool BackBlazeAccount::listContainers() {
    // Entries of an earlier listing must not survive, or checkContainer() could accept a bucket
    // that the current keys do not list.
    buckets.clear();
    const QSharedPointer<KOR::Cloud::IOperation> operation =
        KOR::Cloud::OperationManager::instance()->listContainers(cloudConfiguration);
    if (!operation) {
        KOR::KorDebug("").output() << tr("Can't load containers.\n");
        return false;
    }
    CloudOperationWait::runToEnd(*operation);
    // Asked before the operation is examined, so an interrupted run ends without an error message
    // about a listing that was cut short.
    if (Interruption::ended())
        return false;
    if (operation->isError()) {
        // Refused credentials get a text that names the two options to correct; other errors show
        // the message of the operation.
        if (operation->errorCode() == Platform::Cloud::ErrorCode::CredentialsRefused)
            KOR::KorDebug("").output() << tr("Wrong Key ID or Application Key");
        else
            KOR::KorDebug("").output() << operation->errorMessage() << "\n";
        return false;
    }
    // Having no error is not enough: the operation must also have reached Finished before its data
    // is read.
    if (operation->state() != KOR::Cloud::IOperation::Finished) {
        KOR::KorDebug("").output() << tr("\nUnable to add account: something went wrong.\n");
        return false;
    }
    if (operation->type() != KOR::Cloud::OperationType::ListContainers) {
        KOR::KorDebug("").output() << tr("Operation unknown.\n");
        return false;
    }
    auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
    if (!listing) {
        KOR::KorDebug("").output() << tr("Can't load containers. Doesn't cast operation to list container.");
        return true;
    }
    for (const QJsonValue& value : listing->data()) {
        // An entry "photos|b42" is stored as key "photos" with value "b42". An entry without a bar
        // gives one part, which then serves as both name and id. split() returns at least one part
        // here, even for an empty text, so constFirst() and constLast() have something to read.
        const QStringList parts =
            value.toObject().value(QStringLiteral("Name")).toString().split(QLatin1Char('|'));
        buckets.insert(parts.constFirst(), parts.constLast());
    }
    return true;
}

bool BackBlazeAccount::checkContainer() {
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        // Either half may match, so "photos" and "b42" both choose the pair photos and b42. The
        // comparison is exact and case-sensitive, and the first match ends the search.
        if (it.key() == containerName || it.value() == containerName) {
            chosenBucketName = it.key();
            chosenBucketId = it.value();
            // From here on cloudConfig() uses the recorded pair instead of the text the user
            // typed.
            chosen = true;
            return true;
        }
    }
    KOR::KorDebug("").output() << tr("The specified bucket does not exist!\n");
    return false;
}

// Stores the name and id found by checkContainer(), not bucketValue: a user who typed an id still
// gets the bucket name stored. The application key is encrypted before it is stored.
QJsonObject BackBlazeAccount::initParams() {
    return QJsonObject{
        {Stored::BackBlaze::AccountId, keyIdValue.toString().trimmed()},
        {Stored::BackBlaze::ApplicationKey,
         SHARED::cryptNS::encrypt_local_password(applicationKeyValue.toString().trimmed())},
        {Stored::ContainerName, chosenBucketName},
        {Stored::BackBlaze::ContainerId, chosenBucketId},
    };
}

} // namespace ZUN::CLI
