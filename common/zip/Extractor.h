#pragma once

#include <QString>
#include <QStringList>

#include <minizip/unzip.h>

namespace QMiniZip {

// One unpacking run of an archive into a folder. Entries whose names would land outside the folder
// (absolute names, ".." components) are refused and end the run.
class Extractor {
public:
    enum ExtractorError {
        NoError = 0,
        OpenError = 1,     // the archive cannot be opened, or its first entry cannot be reached
        FileInfoError = 3, // an entry's information cannot be read, or its name is refused
        ReadError = 4,     // an entry's data cannot be read
        WriteError = 5,    // an output file or folder cannot be created or written
        CloseError = 6,    // closing an entry (its checksum among others) or the archive failed
    };

    // An empty outputDir stands for the folder that holds the archive.
    Extractor(const QString& zipName, const QString& outputDir, const QString& password);
    ~Extractor();
    Extractor(const Extractor&) = delete;
    Extractor& operator=(const Extractor&) = delete;

    // Unpacks every entry; stops at the first that fails. The archive is closed in every case.
    bool extract();
    ExtractorError error() const { return m_error; }
    static QString errorToStr(ExtractorError error);
    QStringList extracted() const { return QStringList(); }
    QStringList listItems() const { return QStringList(); }

private:
    bool goToFirstFile();
    bool extractCurrentFile();
    bool goToNextFile();
    bool extractAll();
    bool fail(ExtractorError error);

    QString m_zipName;
    QString m_outputDir;
    QString m_password;
    unzFile m_handle = nullptr;
    ExtractorError m_error = NoError;
};

// Gives the file the time of the entry (local time, both access and modification time). The result
// of utime(): 0, or -1 with errno set.
int setDateToFile(const QString& path, const unz_file_info64& entry);

} // namespace QMiniZip
