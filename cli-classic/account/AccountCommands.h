#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QUuid>

// The classic commands on accounts that exist: deleteaccount and account.
namespace ParseCommand {

void deleteAccount(const QStringList& args);
// Deletes the account at the service; false (printed) when that did not happen.
bool removeAccount(const QUuid& id);
// Lists the accounts (-l, as text or with -json) or synchronises one (-sync).
void account(const QStringList& args);

namespace _private {
// The account list as account -l prints it: a table, or one compact JSON document.
QString accountTable(const QJsonArray& accounts);
QString accountJson(const QJsonArray& accounts);
} // namespace _private

} // namespace ParseCommand
