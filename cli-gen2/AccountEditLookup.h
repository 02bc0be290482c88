#pragma once

#include <QJsonArray>
#include <QStringList>

namespace ZUN::CLI::AccountEditLookup {

// The account edit group has one command per storage type and the user does not name the type,
// so before dispatching "account edit ..." the type word of the account is put after "edit".
// Only a line that starts with those two words is looked at: a plan or other command line that
// merely contains them is never rewritten.
bool applies(const QStringList& arguments);

enum Outcome {
    Done,              // every matching account's type word is inserted (none when nothing matched)
    CanNotFindAccount, // the id option is the last word and no name was given
};

// Reads -n/--name and -i/--id (the word after the first occurrence, short form first) and inserts,
// for each account whose "DisplayName" equals the name or whose "ID" equals the id (a 36-character
// id is compared in braces), its type word at position 2.
Outcome insertTypeWords(QStringList& arguments, const QJsonArray& accounts);

} // namespace ZUN::CLI::AccountEditLookup
