#pragma once

#include <QString>

// A folder that holds at most a given number of bytes: a tmpfs of that size mounted on it, so that
// writes past the size fail with ENOSPC ("No space left on device") for root too. Mounting needs
// root with the right to mount; where that is refused, mounted() is false and the caller forces an
// equivalent fault (see FileSizeLimit). The mount goes with the object.
class SmallFilesystem {
public:
    SmallFilesystem(const QString& folder, int kilobytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return m_mounted; }
    // Takes every free byte with a file of that name, so that the next write of any size fails;
    // false when the file system did not fill up.
    bool fill(const QString& name = QStringLiteral("filler")) const;
    QString folder() const { return m_folder; }
    // Why the mount was refused; empty when it succeeded.
    QString refusal() const { return m_refusal; }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_refusal;
};

// Makes every write of this process past the given size of one file fail with EFBIG ("File too
// large"), root included, for as long as the object lives: the fault a full disk gives, without a
// mount. SIGXFSZ is ignored meanwhile, so the write fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
    long long m_savedCurrent = 0;
    void (*m_savedHandler)(int) = nullptr;
};
