#pragma once

#include "common/StructLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The diagnostic archive: a zip of the product's state, logs and system facts, built in a private
// working folder of the temporary folder, saved where the user asks or sent to support.
namespace ZUN::CLI::Feedback {

// The archive, "<temp>/zunData_logs.zip". Empty until the first collection sets it; when an archive
// of an earlier run cannot be removed it becomes "<temp>/BackupLogsArch_{uuid}.zip" for the rest of
// the process. <temp> is QDir::tempPath() (TMPDIR, else /tmp).
extern QString ARCHIVE_FILE_NAME;
// The working folder of the running collection, "<temp>/BackupLogs_{uuid}", without a trailing
// slash; empty when no collection has run.
extern QString TMP_LOG_DIR;

// One storage account in the summary's account section.
struct AccountInfo {
    QString cloudType;
    QString displayName;
    QString destinationId;
    QString foldersPath;
    QString prefix;
    QString container;
    bool useSsl = true;
    QString backupSize;
    QString foldersCount;
    QString filesCount;
    QString lastSyncDate;
};

// Builds the archive at ARCHIVE_FILE_NAME (readable by its owner only), copies it to copyTo when
// copyTo is not empty and then removes it, puts its bytes into *archive when archive is given (the
// bytes are read only then) and removes the working folder. False when a file of the collection
// could not be written whole, the packing failed or the copy to copyTo failed: the reason is
// printed, and neither the working folder, nor a partial archive, nor a partial copy stays
// behind. False, with nothing printed and nothing packed, when a signal ended the run while the
// collection waited. When a file of the working folder cannot be created the process ends with status 1,
// after the working folder is removed.
bool GenerateLogsData(const QString& user, const QString& message, QByteArray* archive,
                      const QString& copyTo);
void get_accounts(ZUN::CLI::LogsHelpers::StructLog* summary);

// Runs the program (never through a shell) and waits at most 30 s. True when it finished in time;
// the output is its standard output, or else the reason it did not finish.
bool getOutputFromProcess(const QString& program, const QStringList& arguments, QByteArray& output);
QByteArray getOutputFromProcess(const QString& program, const QStringList& arguments);
// What timedatectl says about the clock, or the same facts built here when it cannot tell
// (it fails or prints nothing where systemd does not run, as in containers).
QByteArray getTimeZoneInfo();
// The local fallback of getTimeZoneInfo() for the moment given.
QByteArray localTimeZoneInfo(const QDateTime& now);
QByteArray read_all_from_file(const QString& path);
QByteArray getGlobalAgentOptions();
QByteArray ls_dir(const QString& path);

// Saves a copy of the archive as "Logs_<local date-time>.zip" in folder ("~" is the home folder);
// folder becomes the saved file's path without ".zip".
bool saveLog(QString& folder);
bool sendLog(const QString& user, const QString& email, const QString& message, bool local);
bool standaloneSendLog(const QString& user, const QString& email, const QString& message,
                       const QByteArray& archive);
bool tavSendLog(const QString& email, const QString& message, const QString& archivePath);

namespace impl {
// Writes into the working folder; ends the process (status 1) when the file cannot be created.
// A write that fails (a full disk) is kept as the collection's failure, see writeFailure().
void writeToFile(const QString& name, const QByteArray& data);
// The first file of the running collection that could not be written whole, relative to the
// working folder, with the reason; empty while every write succeeded.
QString writeFailure();
void clearWriteFailure();
void getAccounts();
void getPlans();
void getLogs();
QByteArray hideSecretDataForAccount(const QByteArray& text);
// The masking of account files, and further every line whose key names a password, secret, token
// or key in any letter case: for configuration files whose keys are not fixed.
QByteArray hideSecretDataForConfig(const QByteArray& text);
QString hideEncryptionPassword(const QString& planText);
enum CopyResult { CopyDone, CopySourceUnreadable, CopyWriteFailed };
// Streams source into a new private file target (exclusive: never over an existing file) without
// holding it in memory. On failure the reason is set and no part of target stays behind.
CopyResult copyFile(const QString& source, const QString& target, bool exclusive, QString* reason);
// Removes the working folder, if it is one this process made.
void removeWorkingFolder();
// Tells where the archive is and removes the working folder.
void write_logs_to_tmp();
} // namespace impl

} // namespace ZUN::CLI::Feedback
