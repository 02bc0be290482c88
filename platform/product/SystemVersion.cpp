#include "platform/product/SystemVersion.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QSysInfo>

namespace ZUN {

namespace {

QMap<QString, QString> osRelease() {
    QMap<QString, QString> values;
    QFile file(QStringLiteral("/etc/os-release"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        QString value = line.mid(equals + 1);
        if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(equals), value);
    }
    return values;
}

} // namespace

int systemVersion() {
    if (QSysInfo::productType() == QLatin1String("macos") || QSysInfo::productType() == QLatin1String("osx"))
        return 0;
    const QMap<QString, QString> release = osRelease();
    const QStringList families =
        (release.value(QStringLiteral("ID")) + QLatin1Char(' ') + release.value(QStringLiteral("ID_LIKE")))
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (families.contains(QLatin1String("debian")) || families.contains(QLatin1String("ubuntu")))
        return 1;
    if (families.contains(QLatin1String("rhel")) || families.contains(QLatin1String("fedora")) ||
        families.contains(QLatin1String("centos"))) {
        const int major = release.value(QStringLiteral("VERSION_ID")).section(QLatin1Char('.'), 0, 0).toInt();
        return major == 6 ? 2 : 3;
    }
    return -1;
}

} // namespace ZUN
