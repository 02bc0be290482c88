#include "platform/defines/LogDefines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZUN::Defines::Log {

namespace {
constexpr QFile::Permissions everybodyRwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
} // namespace

bool LocationCheck::prepare(QString& path) {
    if (path.trimmed().isEmpty())
        return fail(EmptyPath);

    path = QDir::cleanPath(QDir(path).absolutePath());

    QFileInfo info(path);
    if (info.exists()) {
        if (!info.isDir())
            return fail(CannotCreate);
    } else {
        if (!QDir().mkpath(path))
            return fail(CannotCreate);
        // A folder made here is opened to everybody on purpose; the umask would keep others out.
        if (!QFile::setPermissions(path, everybodyRwx))
            return fail(NoPermissions);
        info.refresh();
    }

    if ((info.permissions() & everybodyRwx) != everybodyRwx)
        return fail(NoPermissions);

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
