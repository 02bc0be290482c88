/*
 * Adds or edits a Google Cloud Storage account under one of three sign-in methods. process copies
 * the options into the value members, cloudConfig completes them from the stored account on an
 * edit and builds the configuration for the check, and initParams builds the parameters to be
 * stored. authNumber selects the branch in all three, so they agree on the method. cloudConfig
 * must run before initParams, because it also loads the private key bytes and the stored values
 * that initParams writes back.
 */
#include "cli-gen2/account/GoogleAccount.h"

#include "definitions/CliTables.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"

namespace ZUN::CLI {

namespace {
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
namespace Google = KOR::Cloud::Config::GoogleStorage;

// Trims before encrypting, because stray blanks around a pasted secret could no longer be removed
// from the encrypted text.
QString encrypted(const QVariant& value) {
    return SHARED::cryptNS::encrypt_local_password(value.toString().trimmed());
}
} // namespace

GoogleAccount::GoogleAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent)
    : BaseAccount(row, commandType, parent)
    , authTypeOption({QStringLiteral("t"), QStringLiteral("auth-type")}, tr("Auth type"),
                     QStringLiteral("authType"))
    , accessKeyOption({QStringLiteral("a"), QStringLiteral("access-key")}, tr("Access key"),
                      QStringLiteral("accessKey"))
    , secretKeyOption({QStringLiteral("s"), QStringLiteral("secret-key")}, tr("Secret key"),
                      QStringLiteral("secretKey"))
    , projectIdOption(QStringList{QStringLiteral("project-id")}, tr("Project id"),
                      QStringLiteral("projectId"))
    , privateKeyOption({QStringLiteral("k"), QStringLiteral("private-key")}, tr("Private key"),
                       QStringLiteral("privateKey"))
    , serviceEmailOption({QStringLiteral("e"), QStringLiteral("service-email")}, tr("Service email"),
                         QStringLiteral("serviceEmail"))
    , authCodeOption({QStringLiteral("c"), QStringLiteral("auth-code")}, tr("Auth code"),
                     QStringLiteral("Auth Code"))
    , refreshTokenOption(QStringList{QStringLiteral("refresh-token")}, tr("Refresh token"),
                         QStringLiteral("refreshToken"))
    , bucketOption({QStringLiteral("b"), QStringLiteral("bucket")}, tr("Bucket name"),
                   QStringLiteral("bucketName")) {
    // Defaults are for add alone. On an edit these members stay null, and null is what tells
    // cloudConfig to take the stored value instead; a default set here would overwrite the
    // account's settings.
    if (isAdd()) {
        authTypeOption.setDefaultValue(AuthTypeName.value(Google::Auth_AccessAndSecretKey::Key));
        authTypeValue = AuthTypeName.value(Google::Auth_AccessAndSecretKey::Key);
        useSslValue = true;
        prefixValue = defaultPrefix();
    }
    addOption(authTypeOption, true);
    addOption(accessKeyOption, false);
    addOption(secretKeyOption, false);
    addOption(privateKeyOption, false);
    addOption(serviceEmailOption, true);
    addOption(authCodeOption, false);
    addOption(refreshTokenOption, false);
    addOption(bucketOption, true);
    addOption(prefixOption, true);
    addOption(projectIdOption, true);
    addOption(sslOption, true);
}

// Translates the method's name into its number. A name missing from the table, or a value still
// null, falls back to access and secret key, the same method the default branches of the switches
// handle.
int GoogleAccount::authNumber() const {
    return AuthTypeValue.value(authTypeValue.toString(), Google::Auth_AccessAndSecretKey::Key);
}

int GoogleAccount::process(const QStringList& args) {
    const int result = BaseAccount::process(args);
    if (result != ProcessStarted)
        return result;
    // The bucket is required for a new account; an edit may leave it out, and cloudConfig then
    // supplies the stored one.
    if (isAdd() ? !setMandatoryOption(bucketOption, bucketValue)
                : !setOptionalOption(bucketOption, bucketValue))
        return ProcessUnknownCommand;
    if (!readSwitch(sslOption, useSslValue))
        return ProcessUnknownCommand;
    // This must precede the switch below, since authNumber reads authTypeValue to decide which
    // options are mandatory.
    setOptionalOption(authTypeOption, authTypeValue);
    if (isAdd()) {
        // authNumber would quietly map an unknown name to access and secret key, so the name is
        // checked against the table before it is used.
        if (!AuthTypeValue.contains(authTypeValue.toString())) {
            KOR::KorDebug("").output() << "Unknown auth type:  " << authTypeValue.toString();
            return ProcessInvalidOptions;
        }
        bool given = true;
        // Each method demands its own set of options. The && chain stops at the first one missing,
        // so the later options of that set are not read.
        switch (authNumber()) {
        case Google::Auth_ServiceAccount::Key:
            given = setMandatoryOption(projectIdOption, projectIdValue) &&
                    setMandatoryOption(privateKeyOption, privateKeyValue) &&
                    setMandatoryOption(serviceEmailOption, serviceEmailValue);
            break;
        case Google::Auth_InstalledApplication::Key:
            given = setMandatoryOption(projectIdOption, projectIdValue) &&
                    setMandatoryOption(authCodeOption, authCodeValue) &&
                    setMandatoryOption(refreshTokenOption, refreshTokenValue);
            break;
        default:
            given = setMandatoryOption(accessKeyOption, accessKeyValue) &&
                    setMandatoryOption(secretKeyOption, secretKeyValue);
            break;
        }
        if (!given)
            return ProcessUnknownCommand;
    } else {
        // An edit may change any single field, so nothing is mandatory here and options of all
        // methods are accepted; the pairs hold pointers so that the members themselves are
        // updated.
        for (auto [option, value] : {std::pair{&accessKeyOption, &accessKeyValue},
                                     {&secretKeyOption, &secretKeyValue},
                                     {&projectIdOption, &projectIdValue},
                                     {&privateKeyOption, &privateKeyValue},
                                     {&serviceEmailOption, &serviceEmailValue},
                                     {&authCodeOption, &authCodeValue},
                                     {&refreshTokenOption, &refreshTokenValue}})
            setOptionalOption(*option, *value);
    }
    // On an edit without the bucket option this is still empty; cloudConfig sets it again once the
    // stored bucket is known.
    containerName = bucketValue.toString();
    containerCheck = true;
    setOptionalOption(prefixOption, prefixValue);
    return updateAccount();
}

// Completes the members as well as the returned map, and initParams relies on that. On an edit a
// null member means the option was not given, so the stored value is taken.
QMap<QString, QVariant> GoogleAccount::cloudConfig() {
    QMap<QString, QVariant> config = BaseAccount::cloudConfig();
    if (isEdit()) {
        // The account stores the method as a number while authTypeValue holds a name, so the
        // number is translated back for authNumber to read. This has to happen before the switch,
        // or an edit would always take the access key branch.
        if (authTypeValue.isNull())
            authTypeValue =
                AuthTypeName.value(storedParams().value(Stored::GoogleStorage::AuthType).toInt(0));
        fillFromStored(accessKeyValue, Stored::GoogleStorage::ASkey::AccessKey);
        fillSecretFromStored(secretKeyValue, Stored::GoogleStorage::ASkey::SecretKey);
        // The reverse of initParams, which keeps the key as Base64 text inside the encryption;
        // decoding gives back the raw bytes that both methods work with.
        if (privateKeyValue.isNull())
            privateKey =
                QByteArray::fromBase64(storedSecret(Stored::GoogleStorage::SAccount::PrivateKey).toUtf8());
        fillSecretFromStored(projectIdValue, Stored::GoogleStorage::SAccount::ProjectId);
        fillSecretFromStored(serviceEmailValue, Stored::GoogleStorage::SAccount::ServiceAccount);
        fillSecretFromStored(refreshTokenValue, Stored::GoogleStorage::InstallApp::RefreshToken);
        // containerName was copied from the bucket in process, before the stored value was
        // available, so it has to be refreshed together with it.
        if (bucketValue.isNull()) {
            bucketValue = storedText(Stored::ContainerName);
            containerName = bucketValue.toString();
        }
        if (useSslValue.isNull()) {
            const QJsonValue stored = storedParams().value(Stored::UseSsl);
            // A missing or non-boolean setting counts as false.
            useSslValue = stored.isBool() && stored.toBool();
        }
    }
    // The values, not only what this command line gave: an edit that leaves an option out hands
    // the stored value to the check.
    switch (authNumber()) {
    case Google::Auth_ServiceAccount::Key:
        // The option holds a path, so the key is loaded from it here. Without the option,
        // privateKey keeps the bytes taken from the stored account.
        if (parser().isSet(privateKeyOption))
            privateKey = convertPathToPrivateKey(privateKeyValue.toString());
        config.insert(Google::AuthType, Google::Auth_ServiceAccount::Key);
        // Base64 keeps the key bytes intact as text; initParams uses the same encoding for
        // storage.
        config.insert(Google::Auth_ServiceAccount::PrivateKey, privateKey.toBase64());
        config.insert(Google::Auth_ServiceAccount::ProjectId, projectIdValue.toString());
        config.insert(Google::Auth_ServiceAccount::ServiceAccount, serviceEmailValue.toString());
        // TLS is fixed on for this method and for the installed application, whatever the ssl
        // switch says; the access key method alone follows useSslValue.
        config.insert(KOR::Cloud::Api::Config::Http::UseSsl, true);
        break;
    case Google::Auth_InstalledApplication::Key:
        config.insert(Google::AuthType, Google::Auth_InstalledApplication::Key);
        config.insert(Google::Auth_InstalledApplication::ProjectId, parser().isSet(projectIdOption)
                                                                        ? parser().value(projectIdOption)
                                                                        : projectIdValue.toString());
        // The auth code is used for this configuration and is not among the parameters initParams
        // stores; what remains in the account is the refresh token. Without the option the code is
        // empty.
        config.insert(Google::Auth_InstalledApplication::InitCode, parser().value(authCodeOption).toLatin1());
        config.insert(Google::Auth_InstalledApplication::RefreshToken,
                      parser().isSet(refreshTokenOption) ? parser().value(refreshTokenOption)
                                                         : refreshTokenValue.toString());
        config.insert(KOR::Cloud::Api::Config::Http::UseSsl, true);
        break;
    default:
        config.insert(Google::AuthType, Google::Auth_AccessAndSecretKey::Key);
        config.insert(Google::Auth_AccessAndSecretKey::AccessKey, accessKeyValue.toString());
        config.insert(Google::Auth_AccessAndSecretKey::SecretKey, secretKeyValue.toString());
        config.insert(KOR::Cloud::Api::Config::Http::UseSsl, useSslValue.toBool());
        break;
    }
    // Trimmed in the same way as in initParams, so the bucket in the configuration is the one that
    // gets stored.
    config.insert(KOR::Cloud::OperationConfig::ContainerName, bucketValue.toString().trimmed());
    return config;
}

// Starts from an empty object and writes the fields of the selected method alone, so values that
// cloudConfig loaded for another method are left out. It reads members and not the parser, and
// therefore depends on cloudConfig having filled them.
QJsonObject GoogleAccount::initParams() {
    QJsonObject params;
    switch (authNumber()) {
    case Google::Auth_ServiceAccount::Key:
        params.insert(Stored::GoogleStorage::AuthType, Google::Auth_ServiceAccount::Key);
        params.insert(Stored::GoogleStorage::SAccount::ServiceAccount, encrypted(serviceEmailValue));
        params.insert(Stored::GoogleStorage::SAccount::ProjectId, encrypted(projectIdValue));
        // privateKey holds raw bytes, so they are encoded first and encrypted second; cloudConfig
        // undoes the two steps in the opposite order.
        params.insert(Stored::GoogleStorage::SAccount::PrivateKey,
                      SHARED::cryptNS::encrypt_local_password(QString::fromLatin1(privateKey.toBase64())));
        params.insert(Stored::UseSsl, true);
        break;
    case Google::Auth_InstalledApplication::Key:
        params.insert(Stored::GoogleStorage::AuthType, Google::Auth_InstalledApplication::Key);
        params.insert(Stored::GoogleStorage::InstallApp::RefreshToken, encrypted(refreshTokenValue));
        params.insert(Stored::GoogleStorage::InstallApp::ProjectId, encrypted(projectIdValue));
        params.insert(Stored::UseSsl, true);
        break;
    default:
        params.insert(Stored::GoogleStorage::AuthType, Google::Auth_AccessAndSecretKey::Key);
        // The access key is stored as plain text and read back with fillFromStored; the secret key
        // beside it is encrypted and needs fillSecretFromStored. Each pair must change together.
        params.insert(Stored::GoogleStorage::ASkey::AccessKey, accessKeyValue.toString().trimmed());
        params.insert(Stored::GoogleStorage::ASkey::SecretKey, encrypted(secretKeyValue));
        params.insert(Stored::UseSsl, useSslValue.toBool());
        break;
    }
    params.insert(Stored::ContainerName, bucketValue.toString().trimmed());
    return params;
}

} // namespace ZUN::CLI
