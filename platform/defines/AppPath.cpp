#include "platform/defines/AppPath.h"

#include <QDir>
#include <QFile>

namespace ZUN::Defines {

AppPath::AppPath() {
    m_root = qEnvironmentVariable("ZUN_HOME");
    if (m_root.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        m_root = data + QStringLiteral("/zunData");
    }
    m_root = QDir::cleanPath(QDir(m_root).absolutePath());
    const bool existed = QDir(m_root).exists();
    QDir().mkpath(m_root);
    if (!existed)
        QFile::setPermissions(m_root,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

const AppPath& AppPath::to() {
    static const AppPath paths;
    return paths;
}

} // namespace ZUN::Defines
