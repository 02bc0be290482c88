/*
 * Gathers facts about the machine and the product as text files in a working folder, packs that
 * folder into one zip and hands the zip on as a file, a copy or bytes. GenerateLogsData() drives a
 * run: it sets TMP_LOG_DIR and ARCHIVE_FILE_NAME, which the helpers read as shared state, then
 * fills, checks, packs and cleans up in that order. External programs go through runProgram(),
 * which bounds their time and starts nothing once a signal has ended the run. Steps that fill the
 * folder return no result: a failed write is remembered by impl::writeToFile() and looked up
 * afterwards. Process lists and configuration files pass through masking before they are written.
 */
#include "common/Feedback.h"

#include "common/LogsHelpers.h"
#include "common/ProcessListMask.h"
#include "common/Ssl.h"
#include "common/zip/Archive.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/communication/Sync.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"
#include "platform/defines/SymlinkBackupMode.h"
#include "platform/product/ProviderDefines.h"
#include "platform/settings/DefaultSettings.h"
#include "platform/sql/Database.h"
#include "platform/sql/Destination.h"
#include "common/Interruption.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace ZUN::CLI::Feedback {

QString ARCHIVE_FILE_NAME;

namespace {

namespace Connection = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
namespace Format = ZUN::Info::StorageAccountConfigFormat;
using LogsHelpers::StructLog;

// waitForProgram() uses this bound twice: for the program's own run, and again for the wait after
// a kill.
constexpr int ProgramTimeoutMs = 30000;
const QByteArray Stars = QByteArrayLiteral("***********************************\n");

KOR::LogLine logError() {
    return KOR::KorDebug(QStringLiteral("ZUN")).error();
}

// QUuid::toString() keeps the braces, so they are part of the folder and archive names built from
// this text.
QString uuidText() {
    return QUuid::createUuid().toString();
}

// Expects text with bare line feeds: "a\nb" becomes "a\r\nb", while an existing "\r\n" would get a
// second "\r". The bytes pass through UTF-8 decoding, so invalid sequences come out as replacement
// characters; do not use this for binary data.
QByteArray withCrLf(const QByteArray& data) {
    return QString::fromUtf8(data).replace(QLatin1String("\n"), QLatin1String("\r\n")).toUtf8();
}

// Folders of the collection are private to the user who collects.
bool makePrivateFolder(const QString& path) {
    // mkdir fails when the path exists in any form, a symbolic link included, so success means
    // that this call made the folder. Mode 0700 is set at creation, which leaves no moment when
    // others could enter.
    return ::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

// Waits for the program in an event loop, so that a signal can end the run meanwhile: the loop
// then ends with every other loop of the run. False when the program did not end in time or the run
// ended first; the program is stopped then.
bool waitForProgram(QProcess& process) {
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    bound.start(ProgramTimeoutMs);
    // The program was started before these connections were made. If its start has failed already,
    // its signals are gone, and the loop would sit idle until the timer fires.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // A program that crashed has still ended and counts as true here; a program that could not be
    // started does not. When the timer or a signal ended the loop, the state is still running and
    // control falls through to the kill.
    if (process.state() == QProcess::NotRunning)
        return process.error() != QProcess::FailedToStart;
    process.kill();
    // Waiting after the kill lets QProcess collect the dead child before the caller's object is
    // destroyed.
    process.waitForFinished(ProgramTimeoutMs);
    return false;
}

// A run a signal ended starts no further program.
bool runProgram(const QString& program, const QStringList& arguments, QByteArray* output, int* exitCode) {
    // This early return leaves *output and *exitCode untouched, so callers get back whatever they
    // initialised them with.
    if (Interruption::ended())
        return false;
    QProcess process;
    // With the null device as input, a program that reads its input sees end of file at once
    // instead of waiting for the terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    // The signal is checked again after the wait, because a program that ended at the same moment
    // may have been cut short by it, and its output would look complete.
    if (!waitForProgram(process) || Interruption::ended()) {
        *output = process.errorString().toUtf8();
        return false;
    }
    *output = process.readAllStandardOutput();
    // The exit code means nothing after a crash, so -1 stands in for it and a caller testing for 0
    // cannot mistake a crash for success.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return true;
}

// The name is relative to the working folder, and its subfolder must exist already. If the program
// fails, the file holds the reason in place of the output, and the collection goes on.
void writeProgram(const QString& name, const QString& program, const QStringList& arguments) {
    impl::writeToFile(name, withCrLf(getOutputFromProcess(program, arguments)));
}

QByteArray folderListings() {
    const Defines::AppPath& paths = Defines::AppPath::to();
    // The added slash makes ls show what is in a folder even when the path is a symbolic link;
    // with -l, a bare link would be listed as the link itself.
    const QString folders[] = {paths.root() + QLatin1Char('/'), paths.config() + QLatin1Char('/'),
                               paths.plans() + QLatin1Char('/'), paths.accounts() + QLatin1Char('/'),
                               paths.share()};
    QByteArray text;
    for (const QString& folder : folders) {
        text += text.isEmpty() ? Stars : QByteArrayLiteral("\n") + Stars;
        text += QStringLiteral("ls -alh %1\n").arg(folder).toUtf8();
        text += Stars;
        text += getOutputFromProcess(QStringLiteral("ls"), {QStringLiteral("-alh"), folder});
    }
    return text;
}

void writeCertificates() {
    const QString trusted = Defines::AppPath::to().trustedCertificate();
    if (!QFileInfo::exists(trusted))
        return;
    impl::writeToFile(QStringLiteral("other/") + QFileInfo(trusted).fileName(),
                      withCrLf(read_all_from_file(trusted)));
    // The result is not checked here: if the folder is missing, the first write into it ends the
    // process, as writeToFile() does for any file it cannot create.
    makePrivateFolder(TMP_LOG_DIR + QStringLiteral("/other/certs"));
    int counter = 1;
    // The running number keeps file names distinct when certificates share a common name: two
    // named "example" become "1.example" and "2.example".
    for (const auto& certificate : Ssl::listSslCertificates()) {
        // The common name comes from a server: it is made safe before it names a file.
        const QString name =
            Ssl::safeFileName(certificate.subjectName(KOR::Network::Ssl::Certificate::CommonName));
        impl::writeToFile(QStringLiteral("other/certs/%1.%2").arg(counter).arg(name),
                          Ssl::showSslCertificate(certificate).toUtf8());
        ++counter;
    }
}

// Packs the working folder into a private folder next to the archive and renames the result into
// place: a link planted at the archive's fixed name is replaced, never written through, and the
// archive is readable by its owner alone. False when no complete archive was made; a partial one
// goes with the private folder.
bool packArchive() {
    const QFileInfo target(ARCHIVE_FILE_NAME);
    // The scratch folder sits beside the archive because rename() cannot move a file from one file
    // system to another. QTemporaryDir deletes it with its contents on each return from this
    // function.
    QTemporaryDir scratch(target.absolutePath() + QStringLiteral("/.zunData_logs_XXXXXX"));
    if (!scratch.isValid()) {
        logError() << "Can't create a temporary folder for the archive:" << scratch.errorString();
        return false;
    }
    const QString packed = scratch.filePath(QStringLiteral("archive.zip"));
    if (!QMiniZip::Archive::compressDir(packed, TMP_LOG_DIR, true))
        return false;
    // Permissions are narrowed before the rename, so the archive does not appear under its final
    // name with wider access. If narrowing fails, the || skips the rename.
    if (!QFile::setPermissions(packed, QFile::ReadOwner | QFile::WriteOwner) ||
        std::rename(QFile::encodeName(packed).constData(),
                    QFile::encodeName(ARCHIVE_FILE_NAME).constData()) != 0) {
        logError() << "Can't move the archive to" << ARCHIVE_FILE_NAME << ":" << qt_error_string(errno);
        return false;
    }
    return true;
}

void removeOldArchive() {
    const QFileInfo old(ARCHIVE_FILE_NAME);
    // exists() follows links and is false for a link whose target is missing, so isSymLink() is
    // needed to catch that one. QFile::remove() then deletes the link, not its target.
    if (!old.exists() && !old.isSymLink())
        return;
    if (QFile::remove(ARCHIVE_FILE_NAME))
        return;
    KOR::KorDebug().output() << QCoreApplication::translate("Feedback",
                                                            "Please remove old logs manually on path:")
                             << ARCHIVE_FILE_NAME << "\n";
    // Removal can fail, for example, when another user owns the file in a shared temporary folder
    // with the sticky bit. The new name holds a fresh uuid, so it does not collide with that file.
    ARCHIVE_FILE_NAME =
        QDir::tempPath() + QStringLiteral("/BackupLogsArch_") + uuidText() + QStringLiteral(".zip");
}

void appendProductLines(StructLog& summary, const QString& user, const QString& message) {
    summary.appendValue(QStringLiteral("Product information"), QString(), 0);
    LogsHelpers::SetSystemData(&summary);
    if (SHARED::defines::common::is_standalone())
        summary.appendValue(QStringLiteral("Ignore SSL"), ZUN::DefaultSettings::getIgnoreSSL(), 1);
    summary.appendValue(QStringLiteral("Build Version"), ZUN::defines::ProviderDefines::BuildVersion(), 1);
    summary.appendValue(QStringLiteral("Product ID"), SHARED::defines::common::product_id(-1), 1);
    summary.appendValue(QStringLiteral("Log message"), message, 1);
    summary.appendValue(QStringLiteral("Log user"), user, 1);
    summary.appendValue(QStringLiteral("Symlinks backup"),
                        ZUN::Defines::SymlinkBackupMode::getFromDefault().backupModeDescription(), 1);
}

// The block starts and ends with a line feed, so joined blocks are separated by an empty line. The
// name is indented by one tab and its facts by two.
QString accountBlock(const AccountInfo& account) {
    return QStringLiteral("\n\t") + account.displayName + QStringLiteral("\n") +
           QStringLiteral("\t\tDestination ID     :") + account.destinationId + QStringLiteral("\n") +
           QStringLiteral("\t\tCloud Type         :") + account.cloudType + QStringLiteral("\n") +
           QStringLiteral("\t\tLast Sync Date UTC :") + account.lastSyncDate + QStringLiteral("\n") +
           QStringLiteral("\t\tContainer          :") + account.container + QStringLiteral("\n") +
           QStringLiteral("\t\tFolders path       :") + account.foldersPath + QStringLiteral("\n") +
           QStringLiteral("\t\tBackup size        :") + account.backupSize + QStringLiteral("\n") +
           QStringLiteral("\t\tFolders count      :") + account.foldersCount + QStringLiteral("\n") +
           QStringLiteral("\t\tFiles count        :") + account.filesCount + QStringLiteral("\n") +
           QStringLiteral("\t\tPrefix             :") + account.prefix + QStringLiteral("\n") +
           (account.useSsl ? QStringLiteral("\t\tUse SSL            :yes\n")
                           : QStringLiteral("\t\tUse SSL            :no\n"));
}

// Free functions have no class to supply a translation context, so "Feedback" is given by hand;
// changing it would lose the existing translations.
QString tr(const char* text) {
    return QCoreApplication::translate("Feedback", text);
}

// Ends a collection that failed: the user learns what failed, and nothing of it stays behind.
bool failCollection(const QString& text) {
    impl::removeWorkingFolder();
    KOR::KorDebug().output() << text << "\n";
    return false;
}

// The order matters in two places: the subfolders must exist before anything is written into them,
// and the write check comes before the slower programs. After a signal the program steps return at
// once with empty output, and GenerateLogsData() discards the result.
void fillWorkingFolder(const QString& user, const QString& message) {
    StructLog summary;
    appendProductLines(summary, user, message);
    LogsHelpers::GetDefaultSettings(&summary);
    get_accounts(&summary);
    LogsHelpers::getDatabaseSettings(&summary);
    LogsHelpers::GetPlans(&summary);
    LogsHelpers::setLastPlanExecutionResults(summary);
    impl::writeToFile(QStringLiteral("summary"), summary.Serialize().toUtf8());

    for (const char* folder : {"accounts", "plans", "logs", "other"})
        makePrivateFolder(TMP_LOG_DIR + QLatin1Char('/') + QLatin1String(folder));
    impl::getAccounts();
    impl::getPlans();
    impl::getLogs();
    // A disk that is full now stays full: the programs need not run for a collection that failed.
    if (!impl::writeFailure().isEmpty())
        return;

    // Command lines of running programs may hold secrets given as options: they are masked.
    impl::writeToFile(QStringLiteral("other/ps_aux"),
                      withCrLf(ProcessListMask::maskPsOutput(
                          getOutputFromProcess(QStringLiteral("ps"), {QStringLiteral("aux")}))));
    writeProgram(QStringLiteral("other/free"), QStringLiteral("free"), {QStringLiteral("-mh")});
    writeProgram(QStringLiteral("other/mount"), QStringLiteral("mount"), {});
    // ulimit is built into the shell and is no program of its own, so sh has to run it. The limits
    // shown are those the shell inherits from this process.
    writeProgram(QStringLiteral("other/ulimit"), QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("ulimit -a")});
    if (SHARED::defines::common::is_tav())
        impl::writeToFile(QStringLiteral("other/agentOptions"), getGlobalAgentOptions());
    impl::writeToFile(QStringLiteral("other/ls"), withCrLf(folderListings()));
    // The configuration copies may be sent to the vendor: secrets in them are masked like those of
    // account files.
    impl::writeToFile(
        QStringLiteral("other/zunData.conf"),
        withCrLf(impl::hideSecretDataForConfig(read_all_from_file(Defines::AppPath::to().zunDataConf()))));
    impl::writeToFile(QStringLiteral("other/defaultSettings.conf"),
                      withCrLf(impl::hideSecretDataForConfig(
                          read_all_from_file(Defines::AppPath::to().defaultSettings()))));
    writeCertificates();
    // Both views are needed: -h shows free space and -i shows free inodes, and a file system that
    // has run out of inodes refuses new files while space is left.
    impl::writeToFile(QStringLiteral("other/df"),
                      withCrLf(Stars + "df -h\n" + Stars +
                               getOutputFromProcess(QStringLiteral("df"), {QStringLiteral("-h")}) + "\n" +
                               Stars + "df -ih" + "\n" + Stars +
                               getOutputFromProcess(QStringLiteral("df"), {QStringLiteral("-ih")})));
    impl::writeToFile(QStringLiteral("other/cpuinfo"),
                      "********** lscpu: *********\n" + getOutputFromProcess(QStringLiteral("lscpu"), {}));
    // Where ifconfig is not installed, its section holds the error text from QProcess, and the
    // rest of the file is still written.
    impl::writeToFile(QStringLiteral("other/network"),
                      QByteArrayLiteral("********** Network: ***********\n") + "*** resolv.conf: ***\n\n" +
                          getOutputFromProcess(QStringLiteral("cat"), {QStringLiteral("/etc/resolv.conf")}) +
                          "*** ifconfig: ***\n\n" + getOutputFromProcess(QStringLiteral("ifconfig"), {}));
    impl::writeToFile(QStringLiteral("other/timezoninfo"), getTimeZoneInfo());
}

} // namespace

bool GenerateLogsData(const QString& user, const QString& message, QByteArray* archive,
                      const QString& copyTo) {
    const QString temp = QDir::tempPath();
    TMP_LOG_DIR = temp + QStringLiteral("/BackupLogs_") + uuidText();
    if (!makePrivateFolder(TMP_LOG_DIR)) {
        logError() << "ERROR: can't create file in tmp location";
        // An empty name stands for "no collection", so the path of a folder that was not made does
        // not linger during exit.
        TMP_LOG_DIR.clear();
        // std::exit() does not unwind the stack, so buffered console text is flushed first.
        KOR::KorDebug::console().flush();
        std::exit(1);
    }

    // The default is set just once: a substitute name chosen by removeOldArchive() must survive
    // into later collections.
    if (ARCHIVE_FILE_NAME.isEmpty())
        ARCHIVE_FILE_NAME = temp + QStringLiteral("/zunData_logs.zip");
    removeOldArchive();

    // The remembered failure outlives a collection, so without this reset an earlier full disk
    // would fail this run too.
    impl::clearWriteFailure();
    fillWorkingFolder(user, message);
    // A collection a signal cut short shows only part of the machine: nothing of it is packed or kept,
    // and the signal is the run's outcome.
    if (Interruption::ended()) {
        impl::removeWorkingFolder();
        return false;
    }
    const QString failure = impl::writeFailure();
    if (!failure.isEmpty())
        return failCollection(tr("Can't write the diagnostic logs in ") + temp + QStringLiteral(": ") +
                              failure);
    if (!packArchive())
        return failCollection(tr("Can't pack the diagnostic archive ") + ARCHIVE_FILE_NAME);
    impl::removeWorkingFolder();

    // The bytes must be read before the block below, which removes the archive when a copy was
    // asked for.
    if (archive)
        *archive = read_all_from_file(ARCHIVE_FILE_NAME);
    // Without a copy target the archive stays in the temporary folder, where the senders find it
    // by ARCHIVE_FILE_NAME.
    if (copyTo.isEmpty())
        return true;
    // The copy at the target is the one the user keeps; the one in the temporary folder goes,
    // whether the copy succeeded or not.
    QString reason;
    // The exclusive mode covers the gap between the caller's own check and this moment: a file
    // that has appeared at the target since then makes the copy fail instead of being overwritten.
    const bool copied = impl::copyFile(ARCHIVE_FILE_NAME, copyTo, true, &reason) == impl::CopyDone;
    QFile::remove(ARCHIVE_FILE_NAME);
    if (!copied)
        KOR::KorDebug().output() << tr("Can't save logs to: ") << copyTo << ": " << reason << "\n";
    return copied;
}

// Joins two sources: the connections reported by the service give names and parameters, and the
// local database gives sync time and sizes. If either source cannot be reached, the summary gets
// no "Accounts" section; with no accounts it gets an empty one.
void get_accounts(StructLog* summary) {
    const auto connections = ZUN::Common::Communication::Commands::Sync::getConnections();
    if (!connections.first)
        return;
    SQL::DatabaseConnection connection(SQL::DatabasePool::defaultPool());
    if (!connection.isOpen()) {
        logError() << "Problem with database connection";
        return;
    }
    QString text;
    for (const QJsonValue& value : connections.second) {
        const QJsonObject object = value.toObject();
        const int type = object.value(Connection::Type).toInt(0);
        const QJsonObject parameters = object.value(Connection::DetailParams).toObject();
        AccountInfo account;
        account.cloudType = KOR::Cloud::TypeName.value(KOR::Cloud::Type(type));
        if (account.cloudType.isEmpty())
            account.cloudType = QStringLiteral("Unexpected");
        account.displayName = object.value(Connection::DisplayName).toString();
        account.destinationId = object.value(Connection::ID).toString();
        // toVariant() is needed because QJsonValue::toString() gives an empty text for anything
        // but a string: a prefix stored as the number 42 still comes out as "42".
        account.prefix = parameters.value(Format::BackupPrefix).toVariant().toString();
        account.container = parameters.value(Format::Cloud::ContainerName).toVariant().toString();
        const QJsonValue useSsl = parameters.value(Format::Cloud::UseSsl);
        // A real JSON boolean is taken as it stands. Anything else, including a missing value or
        // the string "true", falls back to the type: type 1, whose path is read from the file
        // system key below, gives "no", and other types give "yes".
        account.useSsl = useSsl.isBool() ? useSsl.toBool() : type != 1;
        if (SHARED::defines::common::is_tav())
            account.foldersPath =
                parameters.value(type == 1 ? Format::FileSystem::Path : Format::Tav::FolderPath)
                    .toVariant()
                    .toString();
        const auto destination = SQL::Destination::selectOrInsert(parameters, connection);
        // The block is appended at the end of the loop body, so an account without a database
        // record is left out of the summary entirely.
        if (!destination)
            continue;
        account.lastSyncDate = destination->lastSyncTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        account.filesCount = QString::number(destination->fileCount());
        account.foldersCount = QString::number(destination->folderCount());
        account.backupSize = SHARED::functions::help::transform::from_byte_to_norm(
            static_cast<double>(destination->usedSpace()));
        text += accountBlock(account);
    }
    summary->appendValue(QStringLiteral("Accounts"), text, 0);
}

// True says that the program ended, not that it succeeded: the exit code is not asked for, and a
// non-zero one still gives true.
bool getOutputFromProcess(const QString& program, const QStringList& arguments, QByteArray& output) {
    return runProgram(program, arguments, &output, nullptr);
}

QByteArray getOutputFromProcess(const QString& program, const QStringList& arguments) {
    QByteArray output;
    getOutputFromProcess(program, arguments, output);
    return output;
}

// The offset is split after its sign is taken off, so the division and remainder stay positive:
// 19800 s is 330 minutes and prints as +0530, while -12600 s is 210 minutes and prints as -0330.
// The zone's names are asked for the given moment, so they follow daylight saving time.
QByteArray localTimeZoneInfo(const QDateTime& now) {
    const QString format = QStringLiteral("ddd yyyy-MM-dd hh:mm:ss t");
    const QDateTime local = now.toLocalTime();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const int offset = local.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    const QString offsetText = QStringLiteral("%1%2%3")
                                   .arg(offset >= 0 ? QLatin1Char('+') : QLatin1Char('-'))
                                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                   .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return (QStringLiteral("Local time: %1\n").arg(local.toString(format)) +
            QStringLiteral("Universal time: %1\n").arg(now.toUTC().toString(format)) +
            QStringLiteral("Time zone: %1 (%2, %3)\n")
                .arg(zone.displayName(local), zone.abbreviation(local), offsetText))
        .toUtf8();
}

QByteArray getTimeZoneInfo() {
    QByteArray output;
    int exitCode = -1;
    if (runProgram(QStringLiteral("timedatectl"),
                   {QStringLiteral("status"), QStringLiteral("--no-ask-password")}, &output, &exitCode) &&
        exitCode == 0 && !output.trimmed().isEmpty())
        return output;
    return localTimeZoneInfo(QDateTime::currentDateTime());
}

// Reads the whole file into memory. An unreadable file gives the same empty result as an empty
// one; the printed message is the sole difference.
QByteArray read_all_from_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KOR::KorDebug().output() << "Error opening file:" << path;
        return QByteArray();
    }
    return file.readAll();
}

QByteArray getGlobalAgentOptions() {
    return QJsonDocument(ZUN::Defines::Rebranding::instance()->toJsonObject())
        .toJson(QJsonDocument::Indented);
}

QByteArray ls_dir(const QString& path) {
    QByteArray text;
    // The System filter brings in sockets, devices and broken links, which a plain listing would
    // omit. Subfolders are listed but not entered, and a folder that does not exist gives an empty
    // text.
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(QString::number(static_cast<uint>(entry.permissions()), 16), entry.owner(),
                         entry.group(), QString::number(entry.size(), 16),
                         entry.lastModified().toString(Qt::ISODate), entry.absoluteFilePath())
                    .toUtf8();
    return text;
}

} // namespace ZUN::CLI::Feedback
