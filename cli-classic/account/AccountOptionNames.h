#pragma once

#include "definitions/TextConstant.h"

// The option words of the classic addaccount and editaccount commands. Several storage families
// read one word under names of their own ("-ac" is an access key, an account name, a key id or an
// authentication code); the option map holds each word once.
namespace Cli::Command::Account::OptionName {

namespace Common {
ZUN_TEXT(displayName, QStringLiteral("-d"));
ZUN_TEXT(newDisplayName, QStringLiteral("-n"));
ZUN_TEXT(ssl, QStringLiteral("-ssl"));
ZUN_TEXT(storageType, QStringLiteral("-st"));
ZUN_TEXT(backupPrefix, QStringLiteral("-bp"));
ZUN_TEXT(endpoint, QStringLiteral("-ep"));
ZUN_TEXT(help, QStringLiteral("-h"));
ZUN_TEXT(container, QStringLiteral("-c"));
ZUN_TEXT(UseProxy, QStringLiteral("-useProxy"));
} // namespace Common

namespace AmazonS3 {
ZUN_TEXT(accessKey, QStringLiteral("-ac"));
ZUN_TEXT(secretKey, QStringLiteral("-sk"));
ZUN_TEXT(signatureVersion, QStringLiteral("-sv"));
} // namespace AmazonS3

namespace Azure {
ZUN_TEXT(accountName, QStringLiteral("-ac"));
ZUN_TEXT(sharedKey, QStringLiteral("-sk"));
namespace AccountType {
ZUN_TEXT(Key, QStringLiteral("-at"));
namespace Value {
ZUN_TEXT(Public, QStringLiteral("Public"));
ZUN_TEXT(Germany, QStringLiteral("Germany"));
ZUN_TEXT(China, QStringLiteral("China"));
ZUN_TEXT(Government, QStringLiteral("Government"));
ZUN_TEXT(AzureStack, QStringLiteral("AzureStack"));
} // namespace Value
} // namespace AccountType
} // namespace Azure

namespace OpenStack {
ZUN_TEXT(userName, QStringLiteral("-un"));
ZUN_TEXT(apiKey, QStringLiteral("-ak"));
ZUN_TEXT(keystoneVers, QStringLiteral("-kv"));
ZUN_TEXT(tenantName, QStringLiteral("-tn"));
ZUN_TEXT(tenantID, QStringLiteral("-ti"));
ZUN_TEXT(useScope, QStringLiteral("-us"));
ZUN_TEXT(domainName, QStringLiteral("-dn"));
ZUN_TEXT(domainID, QStringLiteral("-di"));
ZUN_TEXT(projectName, QStringLiteral("-pn"));
ZUN_TEXT(projectID, QStringLiteral("-pi"));
ZUN_TEXT(region, QStringLiteral("-reg"));
ZUN_TEXT(useInternalURL, QStringLiteral("-useInternalUrl"));
} // namespace OpenStack

namespace Google {
ZUN_TEXT(accessKey, QStringLiteral("-ac"));
ZUN_TEXT(secretKey, QStringLiteral("-sk"));
ZUN_TEXT(projectID, QStringLiteral("-pi"));
ZUN_TEXT(authCode, QStringLiteral("-ac"));
ZUN_TEXT(refreshToken, QStringLiteral("-rt"));
ZUN_TEXT(serviceEmail, QStringLiteral("-se"));
ZUN_TEXT(privateKey, QStringLiteral("-pk"));
} // namespace Google

namespace BackBlaze {
ZUN_TEXT(AccountId, QStringLiteral("-ac"));
ZUN_TEXT(ApplicationKey, QStringLiteral("-ak"));
} // namespace BackBlaze

namespace SFTP {
ZUN_TEXT(UserName, QStringLiteral("-user"));
ZUN_TEXT(Password, QStringLiteral("-pass"));
ZUN_TEXT(PrivateKey, QStringLiteral("-pk"));
ZUN_TEXT(ServerAddress, QStringLiteral("-server"));
ZUN_TEXT(ServerPort, QStringLiteral("-port"));
ZUN_TEXT(ServerPath, Common::container);
ZUN_TEXT(KeepAlive, QStringLiteral("-keepAlive"));
} // namespace SFTP

} // namespace Cli::Command::Account::OptionName
