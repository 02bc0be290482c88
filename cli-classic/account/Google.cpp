/*
 * Manages a Google Cloud Storage account that can sign in with an access and secret key, an
 * installed-application OAuth token or a service account key. The options given decide the sign-in
 * type, held as a number in authType, and that number then selects which checks run and which
 * credentials go into the stored and library maps. For the installed application, the option check
 * itself may contact the token endpoint to turn an authorization code into a refresh token.
 * Loading stored settings clears the object first, and options are applied on top of what was
 * loaded.
 */
#include "cli-classic/account/Google.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/core/KeyFile.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/ConfigurationFile.h"
#include "platform/defines/SharedDefines.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName;
namespace Cloud = KOR::Cloud::Config::GoogleStorage;
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud::GoogleStorage;
const QString& StoredContainer = ZUN::Info::StorageAccountConfigFormat::Cloud::ContainerName;

// Names among the provider endpoints of the product configuration, with the public addresses.
const QString CodeExchangeEndpoint = QStringLiteral("GoogleCodeExchange");
const QString PublicCodeExchangeUrl = QStringLiteral("https://www.googleapis.com/oauth2/v4/token");
const QString AuthorizationEndpoint = QStringLiteral("GoogleAuthorization");
const QString PublicAuthorizationUrl = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
// Used both in the address shown to the user and in the code exchange; OAuth requires the two
// values to be the same.
const QString RedirectUri = QStringLiteral("urn:ietf:wg:oauth:2.0:oob");
const QString StorageScope = QStringLiteral("https://www.googleapis.com/auth/devstorage.full_control");

// The installed application's OAuth client, a setting of the product configuration: the value
// of config/zunData.conf, else the product's default.
QString clientSetting(const QString& key) {
    // Only an absent setting falls back to the default: an empty string in the configuration
    // counts as set and is returned empty. Surrounding whitespace is removed from either source.
    const QJsonValue stored = Platform::ConfigurationFile::value(key);
    return (stored.isUndefined() ? SHARED::defines::common::configurationValue(key) : stored.toString())
        .trimmed();
}

QString encrypted(const QString& text) {
    return SHARED::cryptNS::encrypt_local_password(text);
}

QString decrypted(const QVariant& value) {
    return SHARED::cryptNS::decrypt_local_password(value.toString());
}
} // namespace

Google::Google(int type)
    : BaseHttp(type) {
    // Makes BaseHttp read -ssl and include the SSL choice in both maps.
    sslOption = true;
}

// Infers the sign-in type: 2 for access and secret key, 3 for installed application, 4 for service
// account, 0 when no set is complete and 1 when more than one is. An access key, secret key,
// project ID and authorization code together complete two sets, so count is 2 and the result is 1.
// A secret key alone completes none and gives 0.
int Google::checkAuthType(const QString& accessKey, const QString& secretKey, const QString& projectId,
                          const QString& authCode, const QString& refreshToken, const QString& serviceEmail,
                          const QString& privateKeyPath) {
    int type = 0;
    int count = 0;
    if (!accessKey.isEmpty() && !secretKey.isEmpty()) {
        type = 2;
        ++count;
    }
    // A refresh token can stand in for the authorization code, but the project ID is needed with
    // either.
    if (!projectId.isEmpty() && (!authCode.isEmpty() || !refreshToken.isEmpty())) {
        type = 3;
        ++count;
    }
    if (!projectId.isEmpty() && !serviceEmail.isEmpty() && !privateKeyPath.isEmpty()) {
        type = 4;
        ++count;
    }
    // When several sets match, type holds just the last one, so the count has to decide.
    return count > 1 ? 1 : type;
}

// Copies the given options over the members, settles authType and validates the result. A custom
// endpoint is refused before any Google field is changed.
bool Google::parse(const QMap<QString, QString>& options) {
    if (!BaseHttp::parse(options))
        return false;
    if (has(options, Option::Common::endpoint)) {
        errorText = tr("This account type does not support custom endpoint");
        return false;
    }
    if (has(options, Option::Google::accessKey))
        accessKey = options.value(Option::Google::accessKey);
    if (has(options, Option::Google::secretKey))
        secretKey = options.value(Option::Google::secretKey);
    if (has(options, Option::Google::projectID))
        projectId = options.value(Option::Google::projectID);
    if (has(options, Option::Google::authCode))
        authCode = options.value(Option::Google::authCode);
    if (has(options, Option::Google::refreshToken))
        refreshToken = options.value(Option::Google::refreshToken).toUtf8();
    if (has(options, Option::Google::privateKey))
        privateKeyPath = options.value(Option::Google::privateKey);
    if (has(options, Option::Google::serviceEmail))
        serviceEmail = options.value(Option::Google::serviceEmail);
    // Giving one of these words is enough to flag the connection as changed; the value is not
    // compared with the stored one.
    for (const QString& word :
         {Option::Google::accessKey, Option::Google::secretKey, Option::Google::projectID,
          Option::Google::refreshToken, Option::Google::serviceEmail, Option::Google::privateKey,
          Option::Common::ssl}) {
        if (has(options, word))
            connectionChanged = true;
    }
    // Looks at the options of this command and not at the members, so stored credentials do not
    // count as a second set. Editing a type 3 account with nothing but a project ID infers 0, and
    // the stored type 3 remains.
    const int inferred =
        checkAuthType(options.value(Option::Google::accessKey), options.value(Option::Google::secretKey),
                      options.value(Option::Google::projectID), options.value(Option::Google::authCode),
                      options.value(Option::Google::refreshToken),
                      options.value(Option::Google::serviceEmail), options.value(Option::Google::privateKey));
    if (inferred != 0)
        authType = inferred;
    return checkOptions(options);
}

// Validates the merged members for the chosen type and completes them: it may read the private key
// file and may send a request for a refresh token. The container rule of BaseHttp comes last.
bool Google::checkOptions(const QMap<QString, QString>& options) {
    const auto failed = [this](const QString& text) {
        errorText = text;
        return false;
    };
    // Tests for the presence of words on the command line, so values loaded from the stored
    // account cannot trigger the refusal.
    const auto foreign = [&options](const QStringList& words) {
        for (const QString& word : words) {
            if (options.contains(word))
                return true;
        }
        return false;
    };
    const QString incorrect = tr("Incorrect parameters were specified for \"%1\" authorization type");
    const QString noSsl = tr("\u0441an not disable SSL with this authorization type");
    // The path is set only when given as an option. Editing a service account without it keeps the
    // key bytes loaded from the settings.
    if (!privateKeyPath.isEmpty()) {
        QFile file(privateKeyPath);
        if (!QFileInfo::exists(privateKeyPath))
            return failed(tr("specified private key path doesn't exist!"));
        if (!file.open(QIODevice::ReadOnly))
            return failed(tr("can't open specified private key path, error: ") + file.errorString());
        if (!Platform::KeyFile::read(file, &privateKey))
            return failed(tr("the specified private key file is larger than 1 MiB"));
    }
    switch (authType) {
    case 0:
        // Reached when neither the stored account nor the options supplied a sign-in type, since
        // reset() leaves 0.
        return failed(tr("auth params are wrong specified"));
    case 1:
        return failed(tr("several auth types are specified at the same time"));
    case 2:
        if (foreign({Option::Google::projectID, Option::Google::privateKey, Option::Google::refreshToken,
                     Option::Google::serviceEmail}))
            return failed(incorrect.arg(QStringLiteral("Access and Secret Key")));
        break;
    case 3:
        // The access key is not in this list because the help gives -ac both meanings: access key
        // and authorization code.
        if (foreign({Option::Google::secretKey, Option::Google::serviceEmail, Option::Google::privateKey}))
            return failed(incorrect.arg(QStringLiteral("OAuth 2.0 (Installed Application)")));
        // A token that was given or loaded is used as it is. The exchange is needed only without
        // one, and its result is what settings() stores; the authorization code is not stored.
        if (refreshToken.isEmpty())
            refreshToken = refreshTokenInstalledApp(authCode.toUtf8());
        if (refreshToken.isEmpty())
            return failed(tr("\u0441an not get refresh token. Check you authentication code"));
        // Both OAuth types insist on SSL; the access key type accepts -ssl no.
        if (!useSsl)
            return failed(noSsl);
        break;
    case 4:
        if (foreign({Option::Google::accessKey, Option::Google::secretKey, Option::Google::refreshToken}))
            return failed(incorrect.arg(QStringLiteral("OAuth 2.0 (Service Account)")));
        if (!useSsl)
            return failed(noSsl);
        break;
    default:
        break;
    }
    return BaseHttp::checkOptions(options);
}

// Builds the token request body as name=value pairs joined by "&". The code "4/a+b" becomes
// "code=4%2Fa%2Bb", followed by "&client_id=" and the rest.
QByteArray Google::exchangeForm(const QByteArray& authCode, const QString& clientId,
                                const QString& clientSecret) {
    const QList<QPair<QByteArray, QByteArray>> fields{
        {"code", authCode},
        {"client_id", clientId.toUtf8()},
        {"client_secret", clientSecret.toUtf8()},
        {"redirect_uri", RedirectUri.toUtf8()},
        {"grant_type", "authorization_code"},
    };
    QByteArray form;
    for (const auto& field : fields) {
        // Skips the separator before the first pair, when the form is still empty.
        if (!form.isEmpty())
            form += '&';
        form += field.first + '=' + QUrl::toPercentEncoding(QString::fromUtf8(field.second));
    }
    return form;
}

// Every value of the form is percent-encoded, so a code or secret holding "&", "=", "+" or "%"
// reaches the token endpoint as it is and cannot add fields of its own.
QByteArray Google::refreshTokenInstalledApp(const QByteArray& authCode) {
    using Platform::Cloud::GoogleStorageProvider;
    const QString url = Platform::Cloud::ProviderEndpoints::url(CodeExchangeEndpoint, PublicCodeExchangeUrl);
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    const Platform::Cloud::HttpResponse response = Platform::Cloud::HttpExchange::send(
        request, "POST",
        exchangeForm(authCode, clientSetting(GoogleStorageProvider::ClientIdKey),
                     clientSetting(GoogleStorageProvider::ClientSecretKey)));
    // Any failure, from no answer to a status outside 200 to 299, ends in an empty token, which
    // checkOptions() turns into the message for the user. The log gets the status or transport
    // error, without the response body.
    if (!response.answered() || response.status < 200 || response.status > 299) {
        KOR::KorDebug("ZUN").info() << "Refresh token request failed:"
                                    << (response.answered()
                                            ? QStringLiteral("HTTP status %1").arg(response.status)
                                            : response.errorText);
        return QByteArray();
    }
    // A body that is not JSON yields an empty object, and a missing or non-string token fails the
    // test below, so these cases also give an empty result.
    const QJsonValue token =
        QJsonDocument::fromJson(response.body).object().value(QStringLiteral("refresh_token"));
    return token.isString() ? token.toString().toUtf8() : QByteArray();
}

// Returns the object to a blank account, so that fields absent from the next settings map do not
// survive from the previous one.
void Google::reset() {
    container.clear();
    privateKeyPath.clear();
    serviceEmail.clear();
    authCode.clear();
    projectId.clear();
    secretKey.clear();
    accessKey.clear();
    useSsl = true;
    privateKey.clear();
    refreshToken.clear();
    authType = 0;
}

void Google::setSettings(QMap<QString, QVariant> settings) {
    // Must precede the base call, which loads useSsl; clearing afterwards would set it back to
    // true.
    reset();
    BaseHttp::setSettings(settings);
    if (settings.contains(StoredContainer))
        container = settings.value(StoredContainer).toString();
    if (settings.contains(Stored::AuthType)) {
        // Stored type values are translated to the numbers used in authType. An unknown value
        // leaves the 0 from reset(), which the option check refuses unless the options complete a
        // set.
        switch (settings.value(Stored::AuthType).toInt()) {
        case Stored::ASkey::AuthTypeValue:
            authType = 2;
            break;
        case Stored::InstallApp::AuthTypeValue:
            authType = 3;
            break;
        case Stored::SAccount::AuthTypeValue:
            authType = 4;
            break;
        default:
            break;
        }
    }
    if (settings.contains(Stored::ASkey::AccessKey))
        accessKey = settings.value(Stored::ASkey::AccessKey).toString();
    if (settings.contains(Stored::ASkey::SecretKey))
        secretKey = decrypted(settings.value(Stored::ASkey::SecretKey));
    if (settings.contains(Stored::SAccount::ProjectId))
        projectId = decrypted(settings.value(Stored::SAccount::ProjectId));
    if (settings.contains(Stored::SAccount::ServiceAccount))
        serviceEmail = decrypted(settings.value(Stored::SAccount::ServiceAccount));
    if (settings.contains(Stored::InstallApp::RefreshToken))
        refreshToken = decrypted(settings.value(Stored::InstallApp::RefreshToken)).toUtf8();
    // Undoes the steps of settings() in reverse: decrypt to text, then decode the base64 into the
    // key bytes.
    if (settings.contains(Stored::SAccount::PrivateKey))
        privateKey = QByteArray::fromBase64(decrypted(settings.value(Stored::SAccount::PrivateKey)).toUtf8());
}

QMap<QString, QVariant> Google::settings() const {
    QMap<QString, QVariant> map = BaseHttp::settings();
    map.insert(StoredContainer, container);
    // Writes the credentials of the active type alone, so switching an account to another type
    // drops the old ones from the map. Types 0 and 1 add neither a type nor credentials.
    switch (authType) {
    case 2:
        map.insert(Stored::AuthType, Stored::ASkey::AuthTypeValue);
        map.insert(Stored::ASkey::AccessKey, accessKey);
        map.insert(Stored::ASkey::SecretKey, encrypted(secretKey));
        break;
    case 3:
        map.insert(Stored::AuthType, Stored::InstallApp::AuthTypeValue);
        map.insert(Stored::InstallApp::ProjectId, encrypted(projectId));
        map.insert(Stored::InstallApp::RefreshToken, encrypted(QString::fromUtf8(refreshToken)));
        break;
    case 4:
        map.insert(Stored::AuthType, Stored::SAccount::AuthTypeValue);
        map.insert(Stored::SAccount::ProjectId, encrypted(projectId));
        map.insert(Stored::SAccount::ServiceAccount, encrypted(serviceEmail));
        // The contents of the key file are stored, not its path, so the file is not needed after
        // the account is saved. Base64 carries the raw bytes through the text-based encryption.
        map.insert(Stored::SAccount::PrivateKey, encrypted(QString::fromLatin1(privateKey.toBase64())));
        break;
    default:
        break;
    }
    return map;
}

// Builds the map that BaseHttp::listOnce() hands to the cloud library. Secrets are in plain form
// here, so this map must not be used for storage.
QMap<QString, QVariant> Google::config() const {
    QMap<QString, QVariant> map = BaseHttp::config();
    switch (authType) {
    case 2:
        map.insert(Cloud::AuthType, Cloud::Auth_AccessAndSecretKey::Key);
        map.insert(Cloud::Auth_AccessAndSecretKey::AccessKey, accessKey);
        map.insert(Cloud::Auth_AccessAndSecretKey::SecretKey, secretKey);
        break;
    case 3:
        map.insert(Cloud::AuthType, Cloud::Auth_InstalledApplication::Key);
        map.insert(Cloud::Auth_InstalledApplication::ProjectId, projectId);
        // The code is passed along with the token; it is empty when the account was loaded from
        // settings and no new code was given.
        map.insert(Cloud::Auth_InstalledApplication::InitCode, authCode);
        map.insert(Cloud::Auth_InstalledApplication::RefreshToken, QString::fromUtf8(refreshToken));
        break;
    case 4:
        map.insert(Cloud::AuthType, Cloud::Auth_ServiceAccount::Key);
        map.insert(Cloud::Auth_ServiceAccount::ServiceAccount, serviceEmail);
        map.insert(Cloud::Auth_ServiceAccount::ProjectId, projectId);
        // Encoded as base64 but, unlike in settings(), not encrypted.
        map.insert(Cloud::Auth_ServiceAccount::PrivateKey, privateKey.toBase64());
        break;
    default:
        break;
    }
    map.insert(KOR::Cloud::OperationConfig::ContainerName, container);
    return map;
}

QString Google::helpString() const {
    const bool editing = mode == 1;
    // Composes the address where the user obtains the authorization code, with the configured
    // client ID. The four-argument arg() replaces its markers in one pass, so the "%20" inside the
    // scope, an encoded space between two scopes, is not taken for a marker. Chained single calls
    // would not give that assurance.
    const QString authorization =
        Platform::Cloud::ProviderEndpoints::url(AuthorizationEndpoint, PublicAuthorizationUrl) +
        QStringLiteral("?client_id=%1&redirect_uri=%2&response_type=%3&scope=%4")
            .arg(clientSetting(Platform::Cloud::GoogleStorageProvider::ClientIdKey), RedirectUri,
                 QStringLiteral("code"), StorageScope + QStringLiteral("%20email"));
    const QString usage =
        editing ? QStringLiteral(
                      "-st Google -d <displayName> -n <newDisplayName> [-ac <accessKey> -sk <SecretKey> | "
                      "-ac <authentication_code> -pi <project_id> | -se <service_email> -pk "
                      "<private_key_path> -pi <project_id>] [-c <Container(Bucket)>] [-bp <backupPrefix>] "
                      "[-ssl <yes|no(default)>]")
                : QStringLiteral(
                      "-st Google -d <displayName> <-ac <accessKey> -sk <SecretKey> | -ac "
                      "<authentication_code> -pi <project_id> | -se <service_email> -pk "
                      "<private_key_path> -pi <project_id>> -c <Container(Bucket)> [-bp <backupPrefix>] "
                      "[-ssl <yes|no(default)>]");
    // Filled in one pass for the same reason, as %4 receives the address with its percent
    // sequences. The -ac word is listed twice because its meaning depends on the sign-in type.
    return QStringLiteral(
               "%1 %2\n\t-d   displayName         : Account name to edit.%3\n\t-ac  accessKey           : "
               "AccessKey.\n\t-sk  secretKey           : SecretKey.\n\t-ac  authentication_code : Please "
               "use this url to get authentication code: %4\n\t-pi  project_id          : Project "
               "id.\n\t-se  service_email       : Service account email adress.\n\t-pk  private_key_path "
               "   : Service account private key path.\n\t-c   container           : Bucket "
               "name.\n\t-bp  backupPrefix        : Backup prefix to differentiate between backups from "
               "different computers. Optional, by default is computer name.\n\t-ssl <yes(default) | no> : "
               "Use SSL.\n\t-h show help")
        .arg(commandName(), usage,
             editing ? QStringLiteral("\n\t-n   newDisplayName      : New display name.") : QString(),
             authorization);
}

} // namespace Cli::Account
