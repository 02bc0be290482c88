/*
 * Fills the temporary folder of a diagnostic collection and removes it again. Account and plan
 * files are read into memory and masked before a copy is written, while logs are streamed
 * unchanged by copyFile(). Target paths start with TMP_LOG_DIR, so it must be set, and its
 * accounts, plans and logs subfolders must exist, before anything is collected. The first failed
 * write is kept in one shared text: the collecting loops stop on it, callers read it through
 * writeFailure(), and clearWriteFailure() must come before another collection in the same process.
 */
#include "common/Feedback.h"

#include "definitions/CloudTypes.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Utility.h"
#include "platform/defines/AppPath.h"
#include "platform/settings/LogFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace ZUN::CLI::Feedback {

QString TMP_LOG_DIR;

namespace impl {

namespace {

KOR::LogLine logError() {
    return KOR::KorDebug(QStringLiteral("ZUN")).error();
}

// The first file of the running collection that could not be written whole, with the reason.
QString& collectionFailure() {
    static QString failure;
    return failure;
}

void noteWriteFailure(const QString& path, const QString& reason) {
    if (!collectionFailure().isEmpty())
        return;
    // Inside the folder only the entry name is kept: with TMP_LOG_DIR "/tmp/BackupLogs_1", the
    // path "/tmp/BackupLogs_1/plans/a" becomes "plans/a". The + 1 drops the slash.
    const QString entry =
        path.startsWith(TMP_LOG_DIR + QLatin1Char('/')) ? path.mid(TMP_LOG_DIR.size() + 1) : path;
    collectionFailure() = entry + QStringLiteral(": ") + reason;
    logError() << "Can't write" << path << ":" << reason;
}

// Writes all of data to an open file; false (noted as the collection's failure) when a write or
// the flush fails, as on a full disk.
bool writeAll(QFile& file, const QByteArray& data) {
    // write() may only fill QFile's buffer, so a full disk can show up as late as flush(). Both
    // are checked while errorString() still tells the reason.
    if (file.write(data) == data.size() && file.flush())
        return true;
    noteWriteFailure(file.fileName(), file.errorString());
    return false;
}

// The product's own files; links are not followed, so nothing from outside these folders ends up
// in the archive.
QFileInfoList sourceEntries(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                      QDir::Name | QDir::IgnoreCase);
}

QString maskedLine(const QString& line) {
    // Everything after the first colon goes, closing commas and brackets included: the line
    // {"name": "a", "id": 1} becomes {"name": ********. The copy is for reading, not for parsing.
    return line.left(line.indexOf(QLatin1Char(':')) + 1) + QStringLiteral(" ********");
}

// A line of an account file that names a secret of the storage-type table anywhere is masked.
QStringList maskAccountLines(const QByteArray& text) {
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Without a colon indexOf() gives -1 and maskedLine() would keep nothing of the line, so
        // such lines pass unchanged.
        if (!line.contains(QLatin1Char(':')))
            continue;
        for (const QString& key : KOR::Cloud::SecretFields) {
            if (line.contains(key)) {
                line = maskedLine(line);
                break;
            }
        }
    }
    return lines;
}

// Reads a product file for a masked copy; false (logged) when it cannot be opened.
bool readSource(const QFileInfo& entry, QByteArray* data, QDateTime* modified) {
    QFile file(entry.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        logError() << "Error: " + entry.filePath() + " : can't open!";
        return false;
    }
    *data = file.readAll();
    *modified = entry.lastModified();
    return true;
}

void writeCopy(const QString& target, const QByteArray& data, const QDateTime& modified) {
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logError() << "can't create plan file in temp directory!";
        return;
    }
    if (!writeAll(file, data))
        return;
    // Closed before the date is set, so that no late write can move the modification time again.
    file.close();
    KOR::Utility::FileInfo::changeLastModefiedDate(target, modified);
}

// A source that cannot be read is left out without a word; a copy that cannot be written whole is
// a failure of the collection.
void copyLog(const QFileInfo& entry, const QString& target) {
    if (!entry.isFile())
        return;
    QString reason;
    switch (copyFile(entry.filePath(), target, false, &reason)) {
    case CopyDone:
        KOR::Utility::FileInfo::changeLastModefiedDate(target, entry.lastModified());
        break;
    case CopyWriteFailed:
        noteWriteFailure(target, reason);
        break;
    case CopySourceUnreadable:
        break;
    }
}

} // namespace

void writeToFile(const QString& name, const QByteArray& data) {
    QFile file(TMP_LOG_DIR + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logError() << "ERROR: can't create file in tmp location";
        // Copies of logs and settings must not stay behind in the temporary folder.
        removeWorkingFolder();
        // std::exit() does not unwind the stack, so buffered console output is flushed by hand
        // first.
        KOR::KorDebug::console().flush();
        std::exit(1);
    }
    writeAll(file, data);
}

QString writeFailure() {
    return collectionFailure();
}

void clearWriteFailure() {
    collectionFailure().clear();
}

QByteArray hideSecretDataForAccount(const QByteArray& text) {
    return maskAccountLines(text).join(QLatin1Char('\n')).toUtf8();
}

QByteArray hideSecretDataForConfig(const QByteArray& text) {
    // Matched against parts of the name before the first colon: "sessionToken: x" is masked here,
    // and so is "monkey: 1", but the word "key" in a value does not count.
    static const QRegularExpression secretKey(QStringLiteral("pass|secret|token|key"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList lines = maskAccountLines(text);
    for (QString& line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0 && secretKey.match(line.left(colon)).hasMatch())
            line = maskedLine(line);
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QString hideEncryptionPassword(const QString& planText) {
    static const QString word = QStringLiteral("EncryptionPassword");
    if (!planText.contains(word))
        return planText;
    // Splitting on the word isolates the value: an element holding abc gives the pieces "<",
    // ">abc</" and ">", and the middle one is replaced. An empty element gives "></" and gets the
    // stars too.
    QStringList pieces = planText.split(word);
    // Only a piece between two occurrences can be a value, so the first and the last are left out.
    // The "><" between two adjoining elements fails the "</" test.
    for (int i = 1; i + 1 < pieces.size(); ++i) {
        if (pieces.at(i).startsWith(QLatin1Char('>')) && pieces.at(i).endsWith(QLatin1String("</")))
            pieces[i] = QStringLiteral(">*****</");
    }
    return pieces.join(word);
}

void getAccounts() {
    for (const QFileInfo& entry : sourceEntries(Defines::AppPath::to().accounts())) {
        // Asked before each entry, so a failure noted by an earlier step ends this one before it
        // copies anything.
        if (!collectionFailure().isEmpty())
            return;
        if (entry.fileName().endsWith(QLatin1Char('~')))
            continue;
        QByteArray data;
        QDateTime modified;
        if (!readSource(entry, &data, &modified))
            continue;
        writeCopy(TMP_LOG_DIR + QStringLiteral("/accounts/") + entry.fileName(),
                  hideSecretDataForAccount(data), modified);
    }
}

void getPlans() {
    for (const QFileInfo& entry : sourceEntries(Defines::AppPath::to().plans())) {
        if (!collectionFailure().isEmpty())
            return;
        if (entry.fileName().endsWith(QLatin1Char('~')))
            continue;
        QByteArray data;
        QDateTime modified;
        if (!readSource(entry, &data, &modified))
            continue;
        writeCopy(TMP_LOG_DIR + QStringLiteral("/plans/") + entry.fileName(),
                  hideEncryptionPassword(QString::fromUtf8(data)).toUtf8(), modified);
    }
}

void getLogs() {
    const QString folder = ZUN::LogFolder::path();
    if (!QFileInfo(folder).isDir()) {
        writeToFile(QStringLiteral("logs/LOG"), QByteArrayLiteral("no dirs with logs"));
        return;
    }
    const QFileInfoList entries = sourceEntries(folder);
    if (entries.isEmpty()) {
        writeToFile(QStringLiteral("logs/LOG"), QByteArrayLiteral("no logs in dir"));
        return;
    }
    for (const QFileInfo& entry : entries) {
        if (!collectionFailure().isEmpty())
            return;
        copyLog(entry, TMP_LOG_DIR + QStringLiteral("/logs/") + entry.fileName());
    }
}

CopyResult copyFile(const QString& source, const QString& target, bool exclusive, QString* reason) {
    const int input = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        *reason = qt_error_string(errno);
        return CopySourceUnreadable;
    }
    const QByteArray targetName = QFile::encodeName(target);
    // Mode 0600 keeps the copy readable by its owner only. With exclusive, an existing target
    // makes open() fail and stays as it was; without it, the old content is cut off at once.
    const int output =
        ::open(targetName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0600);
    // errno is read before close(), which may overwrite it. Returning here also skips the unlink()
    // at the end, so a file this call did not open is not removed.
    if (output < 0) {
        *reason = qt_error_string(errno);
        ::close(input);
        return CopyWriteFailed;
    }
    constexpr size_t BufferSize = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[BufferSize]);
    CopyResult result = CopyDone;
    while (result == CopyDone) {
        const ssize_t count = ::read(input, buffer.get(), BufferSize);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            *reason = qt_error_string(errno);
            result = CopySourceUnreadable;
        }
        if (count <= 0)
            break;
        // write() may take less than asked: if it takes 600 of 1000 bytes, done becomes 600 and
        // the next call sends the other 400.
        for (ssize_t done = 0; result == CopyDone && done < count;) {
            const ssize_t step = ::write(output, buffer.get() + done, size_t(count - done));
            if (step >= 0) {
                done += step;
            } else if (errno != EINTR) {
                *reason = qt_error_string(errno);
                result = CopyWriteFailed;
            }
        }
    }
    ::close(input);
    // Some file systems report a failed write only at close(). An earlier failure keeps its own
    // reason.
    if (::close(output) != 0 && result == CopyDone) {
        *reason = qt_error_string(errno);
        result = CopyWriteFailed;
    }
    // A partial target is removed whichever side failed, so that a cut-off copy is not taken for a
    // whole one.
    if (result != CopyDone)
        ::unlink(targetName.constData());
    return result;
}

void removeWorkingFolder() {
    const QFileInfo folder(TMP_LOG_DIR);
    // Guards the recursive delete: an empty path would make QDir mean the current directory, a
    // link could lead elsewhere, and the name prefix rules out a folder that is not a collection's
    // own.
    if (TMP_LOG_DIR.isEmpty() || !folder.fileName().startsWith(QLatin1String("BackupLogs_")) ||
        folder.isSymLink() || !folder.isDir())
        return;
    QDir(TMP_LOG_DIR).removeRecursively();
}

} // namespace impl

} // namespace ZUN::CLI::Feedback
