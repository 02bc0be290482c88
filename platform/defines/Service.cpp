#include "platform/defines/Service.h"

#include "platform/defines/AppPath.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace ZUN::Service {

void init_environment() {
    // Whatever the caller's umask, everything the programs create (state, logs, databases,
    // archives, working folders) is for the user alone: files 0600, folders 0700.
    ::umask(077);
    if (QCoreApplication::applicationName().isEmpty())
        QCoreApplication::setApplicationName(QStringLiteral("zun"));
    ZUN::Defines::AppPath::to();
}

} // namespace ZUN::Service
