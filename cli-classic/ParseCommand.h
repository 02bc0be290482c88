#pragma once

#include "common/SettingTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The classic command words that the command table hands their words to. Each parses its own
// options, does its work, prints its own results and errors, and returns when it is done.
namespace ParseCommand {

// The display name and the build version, on the console also in JSON mode.
void version(const QStringList& args);
void status(const QStringList& args);
// What an account's backups hold, into the JSON result: the folders of -d and the file versions of -f.
void list(const QStringList& args);
void listHelpOutput();
// The folder object of the list result from the service's listing of the folder.
QJsonObject convertRestoreContentDirToWin(const QString& path, const QJsonArray& listing);
// The file object of the list result from the service's listing of the file's versions.
QJsonObject convertRestoreContentVersionsToWin(const QString& path, const QJsonArray& listing);
// The export file for the -f value: the documents folder (or home) when empty, the generated file
// name inside a folder given with a final slash, and the export extension.
QString exportPath(const QString& given);
void exportConfiguration(const QStringList& args);
void importConfiguration(const QStringList& args);
// The sendlog usage of the product's mode.
QString get_help_string();
void sendLog(const QStringList& args);
void saveLog(const QStringList& args);
void checkNewVersion(const QStringList& args);
// Reads a service setting with -get, changes it with -set.
void option(const QStringList& args);
// The same over the settings of a table.
void optionFrom(const QStringList& args, const ZUN::CLI::SettingTable& table);

} // namespace ParseCommand
