/*
 * Unpacks the entries of a zip archive below an output folder, stopping at the first failure.
 * extract() opens the archive and closes it again in either case, extractAll() walks the entries,
 * and extractCurrentFile() checks one name and writes one file. They share the open handle and
 * m_error, which is cleared at the start of a run. Files unpacked before a failure stay.
 */
#include "common/zip/Extractor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <ctime>
#include <utime.h>

namespace QMiniZip {

namespace {

constexpr qint64 ReadBufferSize = 8192;

// A name may only lead below the output folder: not absolute, no ".." component, no NUL byte.
// Backslashes count as separators, as some packers write them.
bool staysInside(const QByteArray& name) {
    if (name.isEmpty() || name.contains('\0') || name.startsWith('/') || name.startsWith('\\'))
        return false;
    QByteArray normalized = name;
    normalized.replace('\\', '/');
    // Only a whole component counts: "a\..\b" splits into a, .. and b and is refused, while
    // "notes..txt" passes.
    const QList<QByteArray> parts = normalized.split('/');
    for (const QByteArray& part : parts) {
        if (part == "..")
            return false;
    }
    return true;
}

bool isFolderEntry(const QString& name) {
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

} // namespace

Extractor::Extractor(const QString& zipName, const QString& outputDir, const QString& password)
    : m_zipName(zipName)
    , m_outputDir(outputDir)
    , m_password(password) {}

Extractor::~Extractor() {
    if (m_handle)
        unzClose(m_handle);
}

QString Extractor::errorToStr(ExtractorError) {
    return QString();
}

bool Extractor::fail(ExtractorError error) {
    m_error = error;
    return false;
}

bool Extractor::extract() {
    m_error = NoError;
    m_handle = unzOpen64(m_zipName.toUtf8().constData());
    if (!m_handle)
        return fail(OpenError);
    const bool passed = extractAll();
    const int closed = unzClose(m_handle);
    m_handle = nullptr;
    // An error from the extraction itself is kept, as it came first.
    if (closed != UNZ_OK && m_error == NoError)
        m_error = CloseError;
    return passed && m_error == NoError;
}

bool Extractor::extractAll() {
    if (m_outputDir.isEmpty())
        m_outputDir = QFileInfo(m_zipName).absolutePath();
    if (!goToFirstFile())
        return false;
    do {
        if (!extractCurrentFile())
            return false;
    } while (goToNextFile());
    // goToNextFile() returns false both at the end of the list and on an error; m_error tells
    // which.
    return m_error == NoError;
}

bool Extractor::goToFirstFile() {
    return unzGoToFirstFile(m_handle) == UNZ_OK || fail(OpenError);
}

bool Extractor::goToNextFile() {
    const int result = unzGoToNextFile(m_handle);
    if (result == UNZ_END_OF_LIST_OF_FILE)
        return false;
    if (result != UNZ_OK)
        return fail(FileInfoError);
    return true;
}

bool Extractor::extractCurrentFile() {
    // The first call tells the name's length, the second reads it whole.
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return fail(FileInfoError);
    // Sized without room for a closing NUL, so a NUL found by staysInside() belongs to the stored
    // name.
    QByteArray rawName(int(info.size_filename), '\0');
    if (unzGetCurrentFileInfo64(m_handle, &info, rawName.data(), uLong(rawName.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return fail(FileInfoError);
    const QString name = QString::fromUtf8(rawName);
    if (!staysInside(rawName)) {
        qWarning() << "Refusing to extract" << name << "outside" << m_outputDir;
        return fail(FileInfoError);
    }
    const QString outputPath = m_outputDir + QLatin1Char('/') + name;
    if (isFolderEntry(name))
        return QDir().mkpath(outputPath) || fail(WriteError);

    const int opened = unzOpenCurrentFilePassword(
        m_handle, m_password.isEmpty() ? nullptr : m_password.toUtf8().constData());
    if (opened != UNZ_OK) {
        std::printf("error %d with zipfile in unzOpenCurrentFilePassword\n", opened);
        return fail(ReadError);
    }

    QFile output(outputPath);
    bool created = output.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QString folder = QFileInfo(outputPath).absolutePath();
    // An archive need not hold an entry for a file's folder, so a missing one is made here and the
    // open tried once more.
    if (!created && !QFileInfo::exists(folder) && QDir().mkpath(folder))
        created = output.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!created) {
        qWarning() << "Can not create" << outputPath << output.errorString();
        unzCloseCurrentFile(m_handle);
        return fail(WriteError);
    }
    std::printf(" extracting: %s\n", QFile::encodeName(outputPath).constData());

    char buffer[ReadBufferSize];
    int count = 0;
    while ((count = unzReadCurrentFile(m_handle, buffer, unsigned(ReadBufferSize))) > 0) {
        if (output.write(buffer, count) != count) {
            // Set without fail(), as the output and the entry still have to be closed and the
            // partial file removed.
            m_error = WriteError;
            break;
        }
    }
    if (count < 0)
        m_error = ReadError;
    // QFile buffers writes, so a full disk may show up only here.
    if (!output.flush() && m_error == NoError)
        m_error = WriteError;
    output.close();
    // Comes after close(), since a later write would replace the modification time. The result is
    // ignored: a date that cannot be set does not fail the file.
    if (m_error == NoError)
        setDateToFile(outputPath, info);

    // minizip reports a checksum mismatch here, once the data has been read to its end; the file
    // is then removed below.
    if (unzCloseCurrentFile(m_handle) != UNZ_OK && m_error == NoError)
        m_error = CloseError;
    if (m_error != NoError) {
        // What was written cannot be trusted; leave no half file that looks whole.
        qWarning() << "Error in extracting" << name << "from" << m_zipName << "error:" << int(m_error);
        QFile::remove(outputPath);
        return false;
    }
    return true;
}

int setDateToFile(const QString& path, const unz_file_info64& entry) {
    std::tm date = {};
    date.tm_sec = int(entry.tmu_date.tm_sec);
    date.tm_min = int(entry.tmu_date.tm_min);
    date.tm_hour = int(entry.tmu_date.tm_hour);
    date.tm_mday = int(entry.tmu_date.tm_mday);
    date.tm_mon = int(entry.tmu_date.tm_mon);
    const int year = int(entry.tmu_date.tm_year);
    // std::tm counts years from 1900: 2024 becomes 124, and a value such as 99 is taken as already
    // counted that way.
    date.tm_year = year > 1900 ? year - 1900 : year;
    // -1 lets mktime() find out whether daylight saving time applied at that local time.
    date.tm_isdst = -1;
    utimbuf times;
    times.actime = times.modtime = std::mktime(&date);
    return utime(QFile::encodeName(path).constData(), &times);
}

} // namespace QMiniZip
