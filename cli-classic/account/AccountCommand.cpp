/*
 * Registers with the parser the options shared by the account commands, each with a handler that
 * writes into the command's option map. The map is keyed by the word as typed, and the storage
 * type's class later picks out the words it knows.
 */
#include "cli-classic/account/AccountCommand.h"

#include "cli-classic/account/AccountOptionNames.h"

namespace Cli::Command {

AccountCommand::AccountCommand(const QStringList& args)
    : Base(args) {}

void AccountCommand::registerValue(const QString& word) {
    // The handler copies word because it runs after this call has returned, and it uses this, so
    // the command must outlive parsing.
    parser().register_node(
        word.toStdString(), [this, word](const QString& value) { options().insert(word, value); }, false, -1,
        -1);
}

void AccountCommand::registerArgs() {
    namespace Name = Cli::Command::Account::OptionName;
    // Words shared between families appear once: "-ac" under AmazonS3 also serves as the Azure
    // account name.
    const QString values[] = {
        Name::Common::displayName,        Name::Common::ssl,           Name::Common::storageType,
        Name::Common::container,          Name::Common::backupPrefix,  Name::Common::endpoint,
        Name::Common::UseProxy,           Name::AmazonS3::accessKey,   Name::AmazonS3::secretKey,
        Name::AmazonS3::signatureVersion, Name::OpenStack::userName,   Name::OpenStack::apiKey,
        Name::OpenStack::keystoneVers,    Name::OpenStack::tenantName, Name::OpenStack::tenantID,
        Name::OpenStack::useScope,        Name::OpenStack::domainName, Name::OpenStack::domainID,
        Name::OpenStack::projectName,     Name::OpenStack::projectID,  Name::OpenStack::region,
        Name::OpenStack::useInternalURL,  Name::Google::serviceEmail,  Name::Google::privateKey,
        Name::Azure::AccountType::Key,    Name::SFTP::UserName,        Name::SFTP::Password,
        Name::SFTP::ServerAddress,        Name::SFTP::ServerPort,      Name::SFTP::KeepAlive,
    };
    for (const QString& word : values)
        registerValue(word);
    // Help is a switch without a value; later code tests just whether the key is present.
    parser().register_node(
        Name::Common::help.toStdString(),
        [this](const QString& value) { options().insert(Name::Common::help, value); }, true, -1, -1);
}

} // namespace Cli::Command
