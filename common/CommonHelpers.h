#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace ZUN::CLI {

namespace CommonHelpers {

// Appends the stored form of each path (the repository form without its volume or share pseudo
// root) to the result, in order. Empty paths are skipped. Returns true.
bool PrepareList(const QStringList& paths, QStringList* result);

// The meaning of a yes/no option value ("yes", "true", "no", "false" in any letter case); the
// default for an empty value. Any other value is reported on the console, clears *ok and gives the
// default. *ok is never set to true, so one flag can collect a series of calls.
bool GetBoolFromString(const QString& value, bool defaultValue, bool* ok = nullptr,
                       const QString& optionName = QString());

// The yes/no values of the classic program: "yes" and "true", "no" and "false", in any letter
// case. Every yes/no option of the program is read by these, with the one refusal.
// The refusal of a value that is neither, without a line end.
QString yesNoRefusal(const QString& value);
// Reads the value into *flag; false, with *flag as it was, when the value is neither yes nor no
// (the empty value included). Prints nothing.
bool parseYesNo(const QString& value, bool* flag);
// parseYesNo that prints the refusal and a line end for a value it does not read: a refused value
// is never taken for "no".
bool readYesNo(const QString& value, bool* flag);

// The id of the first plan of the service's list whose id or name is the text; the null id when
// none is, or when the list cannot be had (the reason is printed).
QUuid searchPlan(const QString& nameOrId);

} // namespace CommonHelpers

// Prints the summary of a configuration import from the "data" of the service's reply.
void printResult(const QJsonObject& data);

} // namespace ZUN::CLI
