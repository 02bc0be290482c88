/*
 * Sets both environment variables before installing the service; the static folder lives until the
 * process exits.
 */
#include "TestHome.h"

#include "platform/service/Service.h"

#include <QTemporaryDir>

QString useTemporaryHome() {
    static QTemporaryDir home;
    qputenv("ZUN_HOME", home.path().toUtf8() + "/home");
    qputenv("TMPDIR", home.path().toUtf8());
    Platform::Service::install();
    return home.path() + QStringLiteral("/home");
}
