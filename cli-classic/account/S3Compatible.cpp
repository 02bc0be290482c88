/*
 * Keeps an S3-type account, made of an access key, a secret key, an endpoint and a signature
 * version, and converts it between command-line options, saved settings and the connection map.
 * The provider row passed to the constructor decides whether the user may choose an endpoint and
 * whether the signature option appears in the help. On an edit setSettings has to come before
 * parse, which overlays the options, fills gaps from the provider's defaults and finishes with
 * checkOptions. The signature version is held as an internal code that parse, settings and config
 * must agree on.
 */
#include "cli-classic/account/S3Compatible.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/EndpointHelper.h"
#include "platform/cloud/InfoFactory.h"
#include "platform/crypt/CryptNS.h"

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName;
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
namespace Cloud = KOR::Cloud::Config::AmazonS3Like;
using KOR::Cloud::Type;

// Maps the option to the internal code, which is not the signature's own number: 1 stands for
// version 2 and 2 for version 4. So "AWS4" is lowered to "aws4" and gives 2, and "2" gives 1.
// Other text, such as "v4", gives 0, which checkOptions refuses.
int signatureFrom(const QString& value) {
    const QString lower = value.toLower();
    if (lower == QLatin1String("aws2") || lower == QLatin1String("2"))
        return 1;
    if (lower == QLatin1String("aws4") || lower == QLatin1String("4"))
        return 2;
    return 0;
}
} // namespace

// A row marked ChosenWithSignature also differs from Provider, so it enables the endpoint option
// as well as the signature help. Rows marked Provider keep the endpoint fixed, and parse refuses
// one given by the user.
S3Compatible::S3Compatible(const KOR::Cloud::ProviderRow& row)
    : BaseHttp(static_cast<int>(row.type))
    , signatureChosen(row.endpoint == KOR::Cloud::S3Endpoint::ChosenWithSignature)
    , amazonFamily(row.family == KOR::Cloud::Family::AmazonS3) {
    sslOption = true;
    if (row.endpoint != KOR::Cloud::S3Endpoint::Provider) {
        endpointAllowed = true;
        certificatePrompt = true;
    }
}

bool S3Compatible::parse(const QMap<QString, QString>& options) {
    // The cast gives null when the type's info is not S3-like. The defaults below are read through
    // this pointer, so the check has to come first.
    const auto info = KOR::Cloud::Info::InfoFactory::create(static_cast<Type>(cloudType))
                          .dynamicCast<KOR::Cloud::Info::AmazonS3Like>();
    if (!info) {
        errorText = tr("Can not load account info");
        return false;
    }
    // A given endpoint is brought into standard form by the helper. Without one, a loaded endpoint
    // is kept, and the provider's default is used only if the member is still empty.
    if (has(options, Option::Common::endpoint)) {
        if (!endpointAllowed) {
            errorText = tr("This type of cloud does not support endpoint");
            return false;
        }
        endpoint = KOR::Utitlity::EndpointHelper::toEndpoint(options.value(Option::Common::endpoint));
    } else if (endpoint.isEmpty()) {
        endpoint = info->defaultEndpoint().toString();
    }
    // A given value is taken even when it translates to 0, so a typing error is reported instead
    // of being replaced by the default. Without the option, mode 0 uses the provider's default,
    // while other modes keep the loaded version unless none was loaded.
    if (has(options, Option::AmazonS3::signatureVersion))
        signatureVersion = signatureFrom(options.value(Option::AmazonS3::signatureVersion));
    else if (mode == 0 || signatureVersion == 0)
        signatureVersion = info->defaultSignature() == KOR::Cloud::Info::AmazonS3Like::Signature::V2 ? 1 : 2;
    if (has(options, Option::AmazonS3::accessKey))
        accessKey = options.value(Option::AmazonS3::accessKey);
    if (has(options, Option::AmazonS3::secretKey))
        secretKey = options.value(Option::AmazonS3::secretKey);
    // Options that affect the connection; the bucket is not one of them. The flag is raised before
    // BaseHttp::parse so that the base class finds it set.
    for (const QString& word : {Option::AmazonS3::accessKey, Option::AmazonS3::secretKey,
                                Option::Common::endpoint, Option::AmazonS3::signatureVersion}) {
        if (has(options, word))
            connectionChanged = true;
    }
    if (!BaseHttp::parse(options))
        return false;
    // The members are complete only now, after the defaults and the base class's options, so the
    // check must stay last.
    return checkOptions(options);
}

// Judges the merged members, so on an edit the loaded keys satisfy the tests when they are not
// given again.
bool S3Compatible::checkOptions(const QMap<QString, QString>& options) {
    const auto failed = [this](const QString& text) {
        errorText = text;
        return false;
    };
    if (accessKey.isEmpty())
        return failed(tr("Access key must be specified"));
    if (secretKey.isEmpty())
        return failed(tr("Secret key must be specified"));
    // Tested only where the user may choose the endpoint; for other types its absence is not the
    // user's to correct.
    if (endpointAllowed && endpoint.isEmpty())
        return failed(tr("Endpoint must be specified"));
    if (signatureVersion == 0)
        return failed(tr("Wrong signature version specified, possible values: aws2, aws4."));
    return BaseHttp::checkOptions(options);
}

// Keys that are missing leave their members alone. If no signature was stored, the version stays
// as it was, and parse replaces a 0 with the provider's default.
void S3Compatible::setSettings(QMap<QString, QVariant> settings) {
    BaseHttp::setSettings(settings);
    if (settings.contains(Stored::Endpoint))
        endpoint = settings.value(Stored::Endpoint).toString();
    if (settings.contains(Stored::AmazonS3Like::AccessKey))
        accessKey = settings.value(Stored::AmazonS3Like::AccessKey).toString();
    if (settings.contains(Stored::AmazonS3Like::SecretKey))
        secretKey = SHARED::cryptNS::decrypt_local_password(
            settings.value(Stored::AmazonS3Like::SecretKey).toString());
    if (settings.contains(Stored::ContainerName))
        container = settings.value(Stored::ContainerName).toString();
    // Only the text "2" selects code 1; other stored values are read as signature version 4.
    if (settings.contains(Stored::AmazonS3Like::Signature))
        signatureVersion =
            settings.value(Stored::AmazonS3Like::Signature).toString() == QLatin1String("2") ? 1 : 2;
}

// Writes the form that setSettings reads back, so the two must change together. The secret key is
// encrypted here, and the internal signature code is turned into its stored value instead of being
// saved as a number.
QMap<QString, QVariant> S3Compatible::settings() const {
    QMap<QString, QVariant> map = BaseHttp::settings();
    map.insert(Stored::Endpoint, endpoint);
    map.insert(Stored::AmazonS3Like::AccessKey, accessKey);
    map.insert(Stored::AmazonS3Like::SecretKey, SHARED::cryptNS::encrypt_local_password(secretKey));
    map.insert(Stored::ContainerName, container);
    map.insert(Stored::AmazonS3Like::Signature, signatureVersion == 1
                                                    ? Stored::AmazonS3Like::SignatureValue::V2
                                                    : Stored::AmazonS3Like::SignatureValue::V4);
    return map;
}

// Builds the map for connecting. The secret key is in plain form here, so this map is not one to
// save.
QMap<QString, QVariant> S3Compatible::config() const {
    QMap<QString, QVariant> map = BaseHttp::config();
    map.insert(Cloud::AccessKey, accessKey);
    map.insert(Cloud::SecretKey, secretKey);
    // The Amazon family gets no endpoint entry. For others the address is converted again, because
    // a provider default or a loaded value reaches the member without passing through the helper
    // in parse.
    if (!amazonFamily)
        map.insert(KOR::Cloud::Api::Config::Http::Endpoint,
                   KOR::Utitlity::EndpointHelper::toEndpoint(endpoint));
    map.insert(KOR::Cloud::OperationConfig::ContainerName, container);
    map.insert(Cloud::Signature::Key,
               signatureVersion == 1 ? Cloud::Signature::Value::V2 : Cloud::Signature::Value::V4);
    return map;
}

QString S3Compatible::helpString() const {
    const bool editing = mode == 1;
    QString endpointUsage = endpointAllowed ? QStringLiteral("-ep <endpoint> ") : QString();
    QString endpointText =
        endpointAllowed ? QStringLiteral("\n\t-ep  endpoint         : Endpoint.") : QString();
    // When adding, an endpoint that already has a value makes the option optional and is shown as
    // the default. chopped(1) removes the trailing space so that the bracket closes directly after
    // the text: "-ep <endpoint> " becomes "[-ep <endpoint>] ".
    if (!editing && endpointAllowed && !endpoint.isEmpty()) {
        endpointUsage = QStringLiteral("[%1] ").arg(endpointUsage.chopped(1));
        endpointText += QStringLiteral(" Default: %1").arg(endpoint);
    }
    const QString signatureUsage = signatureChosen ? QStringLiteral("[-sv <SignatureVersion>]") : QString();
    const QString signatureText =
        signatureChosen
            ? QStringLiteral(
                  "\n\t-sv  SignatureVersion : Signature version . Possible values: aws2(default), aws4.")
            : QString();
    QString usage;
    if (editing) {
        // Endpoint options are optional on an edit too. The step above is skipped when editing, so
        // the brackets are not added twice. An empty text is left alone, because types without an
        // endpoint must not show empty brackets.
        if (!endpointUsage.isEmpty())
            endpointUsage = QStringLiteral("[%1] ").arg(endpointUsage.chopped(1));
        usage =
            QStringLiteral("-d <displayName> [-n <newDisplayName>] [-ac <accessKey>] [-sk <secretKey>] [-c "
                           "<bucket>] %1[-bp <backupPrefix>] [-ssl <yes(default)|no>] %2")
                .arg(endpointUsage, signatureUsage);
    } else {
        usage = QStringLiteral("-st %1 -d <displayName> -ac <accessKey> -sk <secretKey> -c <bucket> %2[-bp "
                               "<backupPrefix>] [-ssl <yes(default)|no>] %3")
                    .arg(typeName, endpointUsage, signatureUsage);
    }
    // The pieces are filled in with one arg call, so a percent sign in the endpoint text is not
    // taken for another marker. Pieces that do not apply are empty strings and leave no gap, since
    // each brings its own line break.
    return QStringLiteral(
               "%1 %2\n\t-d   displayName      : Account name to edit.%3\n\t-ac  accessKey        : "
               "AccessKey.\n\t-sk  secretKey        : SecretKey.\n\t-c   bucket           : Bucket "
               "name.%4\n\t-bp  backupPrefix     : Backup prefix to differentiate between backups from "
               "different computers. Optional, by default is computer name.\n\t-ssl <yes|no>         : "
               "Use SSL.%5\n\t-h show help")
        .arg(commandName(), usage,
             editing ? QStringLiteral("\n\t-n   newDisplayName   : New display name.") : QString(),
             endpointText, signatureText);
}

} // namespace Cli::Account
