/*
 * Decides whether a folder can hold the logs, making it when it is missing. prepare() runs its
 * tests in order and stops at the first that fails; fail() records the code with its text, and
 * success resets both.
 */
#include "platform/defines/LogDefines.h"

#include "platform/core/LogManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace ZUN::Defines::Log {

bool LocationCheck::prepare(QString& path) {
    if (path.trimmed().isEmpty())
        return fail(EmptyPath);

    path = QDir::cleanPath(QDir(path).absolutePath());

    const QFileInfo info(path);
    if (info.exists() ? !info.isDir() : !KOR::LogManager::makeFolder(path))
        return fail(CannotCreate);

    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), R_OK | W_OK | X_OK) != 0)
        return fail(NoPermissions);
    struct stat folder {};
    // One write bit for group or others is enough to refuse: 0755 passes, 0775 does not.
    if (::stat(native.constData(), &folder) != 0 || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return fail(SharedFolder);

    m_error = NoError;
    m_errorString = m_errorTexts.value(NoError);
    return true;
}

bool LocationCheck::fail(Error error) {
    m_error = error;
    m_errorString = m_errorTexts.value(error);
    return false;
}

} // namespace ZUN::Defines::Log
