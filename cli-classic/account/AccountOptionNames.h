#pragma once

#include <QString>

// The option words of the classic addaccount and editaccount commands. Several storage families
// read one word under names of their own ("-ac" is an access key, an account name, a key id or an
// authentication code); the option map holds each word once.
namespace Cli::Command::Account::OptionName {

namespace Common {
inline const QString displayName = QStringLiteral("-d");
inline const QString newDisplayName = QStringLiteral("-n");
inline const QString ssl = QStringLiteral("-ssl");
inline const QString storageType = QStringLiteral("-st");
inline const QString backupPrefix = QStringLiteral("-bp");
inline const QString endpoint = QStringLiteral("-ep");
inline const QString help = QStringLiteral("-h");
inline const QString container = QStringLiteral("-c");
inline const QString UseProxy = QStringLiteral("-useProxy");
} // namespace Common

namespace AmazonS3 {
inline const QString accessKey = QStringLiteral("-ac");
inline const QString secretKey = QStringLiteral("-sk");
inline const QString signatureVersion = QStringLiteral("-sv");
} // namespace AmazonS3

namespace Azure {
inline const QString accountName = QStringLiteral("-ac");
inline const QString sharedKey = QStringLiteral("-sk");
namespace AccountType {
inline const QString Key = QStringLiteral("-at");
namespace Value {
inline const QString Public = QStringLiteral("Public");
inline const QString Germany = QStringLiteral("Germany");
inline const QString China = QStringLiteral("China");
inline const QString Government = QStringLiteral("Government");
inline const QString AzureStack = QStringLiteral("AzureStack");
} // namespace Value
} // namespace AccountType
} // namespace Azure

namespace OpenStack {
inline const QString userName = QStringLiteral("-un");
inline const QString apiKey = QStringLiteral("-ak");
inline const QString keystoneVers = QStringLiteral("-kv");
inline const QString tenantName = QStringLiteral("-tn");
inline const QString tenantID = QStringLiteral("-ti");
inline const QString useScope = QStringLiteral("-us");
inline const QString domainName = QStringLiteral("-dn");
inline const QString domainID = QStringLiteral("-di");
inline const QString projectName = QStringLiteral("-pn");
inline const QString projectID = QStringLiteral("-pi");
inline const QString region = QStringLiteral("-reg");
inline const QString useInternalURL = QStringLiteral("-useInternalUrl");
} // namespace OpenStack

namespace Google {
inline const QString accessKey = QStringLiteral("-ac");
inline const QString secretKey = QStringLiteral("-sk");
inline const QString projectID = QStringLiteral("-pi");
inline const QString authCode = QStringLiteral("-ac");
inline const QString refreshToken = QStringLiteral("-rt");
inline const QString serviceEmail = QStringLiteral("-se");
inline const QString privateKey = QStringLiteral("-pk");
} // namespace Google

namespace BackBlaze {
inline const QString AccountId = QStringLiteral("-ac");
inline const QString ApplicationKey = QStringLiteral("-ak");
} // namespace BackBlaze

namespace SFTP {
inline const QString UserName = QStringLiteral("-user");
inline const QString Password = QStringLiteral("-pass");
inline const QString PrivateKey = QStringLiteral("-pk");
inline const QString ServerAddress = QStringLiteral("-server");
inline const QString ServerPort = QStringLiteral("-port");
inline const QString ServerPath = Common::container;
inline const QString KeepAlive = QStringLiteral("-keepAlive");
} // namespace SFTP

} // namespace Cli::Command::Account::OptionName
