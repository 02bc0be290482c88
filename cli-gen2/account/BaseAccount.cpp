/*
 * Carries an account add or edit from its options to the save request. process() checks the shared
 * options, then updateAccount() looks up the stored account (edit only), builds the configuration,
 * tests it, lists the containers if the type class asks for it, and hands the parameters to
 * UpdateAccount. The order is binding: the lookup fills idValue and storedAccount, cloudConfig()
 * reads them and may complete prefixValue, and initParams() uses the result. The lookup blocks in
 * a nested event loop, while the outcome of the save arrives later in slots that emit finished()
 * or error().
 */
#include "cli-gen2/account/BaseAccount.h"

#include "common/CloudOperationWait.h"
#include "common/NameCheck.h"
#include "common/ServiceCall.h"
#include "common/UpdateAccount.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CliTables.h"
#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/providers/FileSystemProvider.h"
#include "platform/cloud/IOperation.h"
#include "platform/cloud/OperationManager.h"
#include "platform/communication/Sync.h"
#include "platform/communication/v2/Connection.h"
#include "platform/core/KeyFile.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"
#include "platform/network/ComputerName.h"
#include "common/Interruption.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace ZUN::CLI {

namespace {
namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
namespace V2 = ZUN::Common::Communication::V2;

// Joins every spelling of an option for the messages, so nameOption reads "n,name".
QString joined(const QCommandLineOption& option) {
    return option.names().join(QLatin1Char(','));
}

// The content of the key file into *key, empty when the path is empty or the file cannot be
// opened; false (and *key empty) when the file holds more than a key can be.
bool keyFileWithinBound(const QString& path, QByteArray* key) {
    // Cleared first, so the early returns below cannot leave a key from an earlier call in the
    // caller's buffer.
    key->clear();
    if (path.isEmpty())
        return true;
    QFile file(path);
    // A file that does not open ends the expression with true and an empty key; only read() can
    // make the result false.
    return !file.open(QIODevice::ReadOnly) || Platform::KeyFile::read(file, key);
}

// Any type other than AddCommand gets the "edit " wording.
QString helpLine(const KOR::Cloud::ProviderRow& row, CommandType type) {
    return (type == AddCommand ? QObject::tr("add ") : QObject::tr("edit ")) + QObject::tr(row.displayName) +
           QObject::tr(" account");
}

} // namespace

BaseAccount::BaseAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent)
    : CommandBase(QString::fromLatin1(row.word), helpLine(row, commandType), parent, true)
    , nameOption({QStringLiteral("n"), QStringLiteral("name")}, tr("Original name of the account "),
                 QStringLiteral("accountName"))
    , newNameOption(QStringList{QStringLiteral("newname")}, tr("New name for the account"),
                    QStringLiteral("accountNewName"))
    , idOption(QStringList{QStringLiteral("id")}, tr("Account ID"), QStringLiteral("accountId"))
    , prefixOption({QStringLiteral("p"), QStringLiteral("prefix")},
                   tr("Sets the backup prefix (directory in the bucket). The backup prefix is used to keep "
                      "backups  to "
                      "differentiate between backups from different computers. Optional, by default is "
                      "computer name."),
                   QStringLiteral("prefix"))
    , sslOption(QStringList{QStringLiteral("ssl")}, tr("Use SSL (true/false)"), QStringLiteral("useSSL"))
    , endpointOption({QStringLiteral("e"), QStringLiteral("endpoint")}, tr("Endpoint"),
                     QStringLiteral("endpoint"))
    , signatureVersionOption({QStringLiteral("v"), QStringLiteral("signature-version")},
                             tr("Signature version. Possible values: aws2(default), aws4."),
                             QStringLiteral("signatureVersion"))
    , folderPathOption({QStringLiteral("f"), QStringLiteral("folder-path")}, tr("Folder path"),
                       QStringLiteral("folderPath"))
    , m_commandType(commandType)
    , m_storageType(static_cast<int>(row.type))
    , m_endpoint(row.endpoint) {
    // A new account gets its id here, so the configuration check and the save both use the same
    // one. For an edit idValue stays null until --id is read or the lookup matches.
    if (isAdd())
        idValue = QUuid::createUuid();
    addOption(nameOption, true);
    if (isEdit()) {
        addOption(newNameOption, false);
        addOption(idOption, true);
    }
    // waitComplete() is what ends the wait in getAccount(). Quitting a loop that is not running
    // has no effect, so the signal may also be emitted before the wait has begun.
    connect(this, &BaseAccount::waitComplete, &m_waitLoop, &QEventLoop::quit);
}

BaseAccount::~BaseAccount() = default;

// Checks the shared options and moves them into the value members. ProcessStarted means that the
// type class may go on to its own options and updateAccount(); any other code ends the command.
// With --id alone nameValue stays null, and the later steps use that to tell the two ways of
// finding an account apart.
int BaseAccount::process(const QStringList& args) {
    const int started = exec(args);
    if (started != ProcessStarted)
        return started;
    const bool hasName = parser().isSet(nameOption);
    // An edit finds its account by name or by id, so both together are refused instead of letting
    // one win. The constructor registers --id for edits only, hence isEdit() is tested before the
    // parser is asked for it.
    if (isEdit() && hasName && parser().isSet(idOption)) {
        KOR::KorDebug("").output() << "Parameter conflict: "
                                   << "[ " << joined(nameOption) << " ]"
                                   << " and [ " << joined(idOption) << " ]";
        return ProcessInvalidOptions;
    }
    if (!hasName) {
        if (isAdd()) {
            KOR::KorDebug("").output() << "Options "
                                       << "[ " << joined(nameOption) << " ]"
                                       << " is mandatory";
            return ProcessInvalidOptions;
        }
        if (!parser().isSet(idOption)) {
            KOR::KorDebug("").output() << "Options "
                                       << "[ " << joined(nameOption) << " ]"
                                       << " or [ " << joined(idOption) << " ]"
                                       << " is mandatory";
            return ProcessInvalidOptions;
        }
        // Text that is no UUID, such as "abc", becomes a null id. It is not refused here: the
        // lookup matches nothing for it and reports an invalid id or name.
        idValue = QUuid(parser().value(idOption).trimmed());
    } else {
        nameValue = parser().value(nameOption);
    }
    if (!storedNameUsable())
        return ProcessInvalidOptions;
    // Only a storage type whose endpoint kind is ChosenWithSignature looks at this option. Without
    // the option signatureVersionValue stays null, and a text that is no key of
    // SignatureVersionValue ends the command.
    if (m_endpoint == KOR::Cloud::S3Endpoint::ChosenWithSignature && parser().isSet(signatureVersionOption)) {
        const QString text = parser().value(signatureVersionOption);
        if (!SignatureVersionValue.contains(text))
            return ProcessUnknownCommand;
        signatureVersionValue = static_cast<int>(SignatureVersionValue.value(text));
    }
    if (isAdd()) {
        // A new account must name its endpoint unless the provider row supplies it; SFTP must name
        // one whatever its row says. For an edit endpointValue is left as it was.
        if (m_endpoint != KOR::Cloud::S3Endpoint::Provider ||
            m_storageType == static_cast<int>(KOR::Cloud::Type::Sftp)) {
            if (!setMandatoryOption(endpointOption, endpointValue))
                return ProcessUnknownCommand;
        }
    }
    return ProcessStarted;
}

// The name the account is saved under when the command gives one: --name of a new account,
// --newname of an edited one (--name there only finds the account).
bool BaseAccount::storedNameUsable() const {
    // An empty refusal means the name can be used. An edit without --newname therefore passes, as
    // it brings no new name to check.
    QString refusal;
    if (isAdd() && parser().isSet(nameOption))
        refusal = NameCheck::refusal(parser().value(nameOption));
    else if (isEdit() && parser().isSet(newNameOption))
        refusal = NameCheck::refusal(parser().value(newNameOption));
    if (refusal.isEmpty())
        return true;
    KOR::KorDebug("").output() << refusal;
    return false;
}

QString BaseAccount::defaultPrefix() {
    return KOR::Network::ComputerName::name();
}

QByteArray BaseAccount::convertPathToPrivateKey(const QString& path) {
    QByteArray key;
    // The result is dropped, so an oversized file gives an empty key just as an unreadable one
    // does. readPrivateKeyFile() reports the oversized case.
    keyFileWithinBound(path, &key);
    return key;
}

bool BaseAccount::readPrivateKeyFile(const QString& path, QByteArray* key) {
    // True does not promise a key: an empty path or a file that does not open also ends here with
    // *key empty, so a caller that needs a key must test for that.
    if (keyFileWithinBound(path, key))
        return true;
    KOR::KorDebug("").output() << tr("Private key file is larger than 1 MiB");
    return false;
}

QMap<QString, QVariant> BaseAccount::cloudConfig() {
    QMap<QString, QVariant> config;
    // For an edit the lookup has to come first: it puts the id of the matched account here even
    // when the command gave only a name.
    config.insert(KOR::Cloud::Config::Id, idValue.toUuid());
    config.insert(KOR::Cloud::Config::Type,
                  KOR::Cloud::TypeName.value(static_cast<KOR::Cloud::Type>(m_storageType)));
    // This changes the member and not just the map, because checkPath(), initParams() and
    // updateAccount() read prefixValue afterwards. Without it an edit that gives no prefix would
    // save an empty one.
    if (isEdit() && prefixValue.isNull())
        prefixValue = storedText(ZUN::Info::StorageAccountConfigFormat::BackupPrefix);
    return config;
}

QJsonObject BaseAccount::initParams() {
    return QJsonObject{{ZUN::Info::StorageAccountConfigFormat::BackupPrefix, prefixValue.toString()}};
}

QJsonObject BaseAccount::storedParams() const {
    // Before a successful lookup, and so throughout an add, storedAccount is null and the result
    // is an empty object; the readers below then return empty text instead of failing.
    return storedAccount.toJsonObject().value(Reply::DetailParams).toObject();
}

QString BaseAccount::storedText(const QString& key) const {
    // Only JSON strings come through: a parameter stored as the number 443 reads as empty text,
    // the same as a missing one.
    return storedParams().value(key).toString().trimmed();
}

QString BaseAccount::storedSecret(const QString& key) const {
    // Trimmed after decryption, so the spaces removed are those of the plain text.
    return SHARED::cryptNS::decrypt_local_password(storedParams().value(key).toString()).trimmed();
}

void BaseAccount::fillFromStored(QVariant& value, const QString& key) const {
    // Null is the mark for "not given", so this must run after the options were read, and for an
    // edit after getAccount().
    if (isEdit() && value.isNull())
        value = storedText(key);
}

void BaseAccount::fillSecretFromStored(QVariant& value, const QString& key) const {
    if (isEdit() && value.isNull())
        value = storedSecret(key);
}

bool BaseAccount::readSwitch(const QCommandLineOption& option, QVariant& value) {
    return setSwitchModeOption(option, value, false);
}

int BaseAccount::updateAccount() {
    // A refused check is a failure of the run, not a finished command.
    if (!checkConfig())
        return ProcessFailed;
    // Runs only when the type class has set containerCheck. The listing must come first, since it
    // fills the names that the base checkContainer() searches.
    if (containerCheck && (!listContainers() || !checkContainer()))
        return ProcessFailed;
    const QJsonObject params = initParams();
    // The name to save: "--name A" gives A, an edit with "--name A --newname B" gives B, and an
    // edit with --id alone keeps the name that the lookup found, because an empty name would
    // otherwise be sent.
    QString displayName = nameValue.toString().trimmed();
    if (isEdit() && parser().isSet(newNameOption))
        displayName = parser().value(newNameOption).trimmed();
    else if (isEdit() && nameValue.isNull())
        displayName = m_matchedDisplayName;
    m_update = new UpdateAccount(idValue.toUuid(), static_cast<KOR::Cloud::Type>(m_storageType), params,
                                 displayName, prefixValue.toString(), QString(), this);
    // Connected before exec(), so a result cannot arrive while no one listens.
    connect(m_update, &UpdateAccount::finished, this, &BaseAccount::onAddAccountResult);
    connect(m_update, &UpdateAccount::error, this, &BaseAccount::onErrorAddAccountResult);
    return m_update->exec() ? ProcessStarted : ProcessFailed;
}

bool BaseAccount::checkConfig() {
    // Must precede cloudConfig(), which takes the id and the stored values from the lookup.
    if (isEdit() && !getAccount())
        return false;
    cloudConfiguration = cloudConfig();
    // A file-system account is checked by its folder instead of a cloud operation. Without
    // --folder-path there is no new folder to test and the configuration passes.
    if (m_storageType == static_cast<int>(KOR::Cloud::Type::FileSystem)) {
        if (!parser().isSet(folderPathOption))
            return true;
        if (checkPath(folderPathValue.toString()))
            return true;
        KOR::KorDebug("").output() << QStringLiteral("Can't open file: %1").arg(folderPathValue.toString());
        return false;
    }
    return runCheckOperation();
}

// Passes when the check completes without an error, or when its error is an untrusted certificate
// and both certificatePrompt and containerCheck are set. Without containerCheck no listing would
// follow, so the user would never be asked and the certificate has to count as a failure.
bool BaseAccount::runCheckOperation() {
    const QSharedPointer<KOR::Cloud::IOperation> operation =
        KOR::Cloud::OperationManager::instance()->checkConfig(cloudConfiguration);
    if (!operation) {
        KOR::KorDebug("").output() << tr("Check cloud config operation finished with error:")
                                   << tr("no check could be made.");
        return false;
    }
    CloudOperationWait::runToEnd(*operation);
    // A check the run's end cut short holds no answer of the storage: there is nothing to report.
    if (Interruption::ended())
        return false;
    // Both are needed: an operation that stopped without completing may carry no error, yet it has
    // confirmed nothing.
    if (operation->isComplite() && !operation->isError())
        return true;
    // An untrusted certificate is offered for trust by the listing that follows, which then
    // reaches the storage with the same credentials; stopping here would make the prompt
    // unreachable.
    if (operation->isComplite() &&
        operation->errorCode() == Platform::Cloud::ErrorCode::UntrustedCertificate && certificatePrompt &&
        containerCheck)
        return true;
    KOR::KorDebug("").output() << tr("Check cloud config operation finished with error:")
                               << operation->errorMessage();
    return false;
}

bool BaseAccount::checkPath(const QString& path) {
    QString folder = path;
    // The slash is added to a copy, so folderPathValue keeps the text as given. "/data" becomes
    // "/data/" and goes on, while "data" becomes "data/" and is refused below as a relative path.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!folder.startsWith(QLatin1Char('/'))) {
        KOR::KorDebug("").output() << tr("Wrong local container specified!\n");
        return false;
    }
    const QString account = Platform::Cloud::FileSystemProvider::backupFolder(folder, prefixValue.toString());
    // Tested before mkpath(), so a refused prefix leaves no directory behind.
    if (account.isEmpty()) {
        KOR::KorDebug("").output() << tr(
            "Wrong backup prefix specified! A prefix may not start with \"/\" or have a \"..\" part.\n");
        return false;
    }
    // The check has a side effect: mkpath() creates the account's directory with its missing
    // parents, and it stays there even if the save fails later.
    if (QDir(account).exists() || QDir().mkpath(account))
        return true;
    KOR::KorDebug("").output() << tr("Can not create a directory in the specified path!\n");
    return false;
}

// Makes the asynchronous lookup look like a plain call: it sends the request, waits until
// onGetAccountResult() emits waitComplete(), and takes the answer from m_lookupOk.
bool BaseAccount::getAccount() {
    V2::Command* command = ServiceCall::command(V2::GetConnection::CommandId,
                                                QSharedPointer<V2::GetConnection::Request>::create());
    if (!command) {
        const QString text = tr("Communication command don't registered");
        KOR::KorDebug("ZUN").warning() << text;
        emit error(text);
        m_lookupOk = false;
        // In a retry the first call is still waiting in the loop; without this signal it would not
        // return.
        emit waitComplete();
        return false;
    }
    ServiceCall::send(command, this, &BaseAccount::onGetAccountResult);
    // A retry comes from the event loop while the first call still waits in it. It only sends the
    // request again; its own return value is ignored and the first call gives the answer.
    if (!m_waitLoop.isRunning())
        m_waitLoop.exec();
    // A run that ended during the wait fails the lookup even if m_lookupOk was set.
    return m_lookupOk && !runEnded();
}

void BaseAccount::lookupFailed(const QString& text) {
    // Does not release the waiting loop itself; onGetAccountResult() does that once after all its
    // branches.
    m_lookupOk = false;
    emit error(text);
}

void BaseAccount::onGetAccountResult() {
    const V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    if (command->status() == V2::Command::StatusNeedRetry) {
        KOR::KorDebug("ZUN").warning() << ServiceCall::RetryNoticeText;
        ServiceCall::retryLater(this, [this] { getAccount(); });
        // Returns without waitComplete(), so getAccount() keeps waiting for the reply to the
        // repeated request.
        return;
    }
    if (command->status() == V2::Command::StatusError) {
        lookupFailed(command->errorMessage());
    } else if (command->status() != V2::Command::StatusSuccess) {
        lookupFailed(QStringLiteral("Internal error \n"));
    } else if (auto response = command->response().dynamicCast<V2::GetConnection::Response>(); !response) {
        lookupFailed(QStringLiteral("Internal error: invalid command response format"));
    } else {
        // The given name is trimmed but the stored one is not, and case counts: " Office " finds
        // "Office", not "office".
        const QString name = nameValue.toString().trimmed();
        // The id counts only when no name was given. A null id is excluded in the loop, so an
        // unreadable --id cannot match a connection that has a null id itself.
        const QUuid id = nameValue.isNull() ? idValue.toUuid() : QUuid();
        bool matched = false;
        for (const ZUN::Info::Storage::Connection& connection : response->connections()) {
            if ((!nameValue.isNull() && connection.displayName() == name) ||
                (!id.isNull() && connection.id() == id)) {
                matched = true;
                // From here on the account is known by its id, however the command named it. If
                // several accounts share the name, the first in the reply wins.
                idValue = connection.id();
                m_matchedDisplayName = connection.displayName();
                break;
            }
        }
        if (!matched) {
            lookupFailed(tr("Invalid account Id or account Name.\n"));
        } else {
            // The connection list supplied only the id and the display name; this second request
            // fetches the whole record, with the parameters that storedParams() reads.
            const QJsonObject record = ZUN::Common::Communication::Commands::Sync::getConnectionByNameOrId(
                idValue.toUuid().toString(QUuid::WithBraces));
            if (record.isEmpty()) {
                lookupFailed(tr("Error: specified account doesn't exist"));
            } else {
                storedAccount = record;
                // The only place that reports success, reached after the record has been stored.
                m_lookupOk = true;
            }
        }
    }
    emit waitComplete();
}

void BaseAccount::onAddAccountResult() {
    // A failed save reports error() and then finished(): the run ends once, with the error.
    if (sender() == m_update && !m_saveFailed)
        emit finished(ShowSuccessYes);
}

void BaseAccount::onErrorAddAccountResult() {
    if (sender() != m_update)
        return;
    // Set before the signal, so that the finished() that follows a failed save is ignored by
    // onAddAccountResult().
    m_saveFailed = true;
    emit error(QString());
}

} // namespace ZUN::CLI
