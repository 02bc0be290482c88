#include "platform/product/Configuration.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include "platform/core/KorDebug.h"

namespace ZUN::Configuration {

namespace {

// A file that does not read to its end says so, whatever its format: what a failed read left is
// never taken for the file.
struct Unreadable {
    QString reason;
};

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Unreadable{QStringLiteral("Can not open file %1: %2").arg(path, file.errorString())};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Unreadable{QStringLiteral("Can not read file %1: %2").arg(path, file.errorString())};
    return data;
}

} // namespace

Manager::~Manager() = default;

QString Manager::genConfigurationName() {
    return QStringLiteral("configuration_%1.zunconfiguration")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")));
}

void UnixFormat::open(const QString& path) {
    const QByteArray data = readWhole(path);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw QStringLiteral("%1 is not a JSON document: %2").arg(path, parseError.errorString());
    if (!document.isObject())
        throw QStringLiteral("%1 does not hold a configuration object").arg(path);
    m_path = path;
    m_content = document.object();
}

void RmFormat::open(const QString& path) {
    const QByteArray data = readWhole(path);
    if (data.startsWith(QByteArrayLiteral("PK\x03\x04")))
        throw QStringLiteral("%1 is an archived configuration, which this installation can not read")
            .arg(path);
    throw QStringLiteral("%1 is not an archived configuration").arg(path);
}

namespace {

QSharedPointer<Manager> firstFormatOf(const QString& path) {
    try {
        auto plain = QSharedPointer<UnixFormat>::create();
        plain->open(path);
        return plain;
    } catch (const QString&) {
    }
    try {
        auto archived = QSharedPointer<RmFormat>::create();
        archived->open(path);
        return archived;
    } catch (const QString& error) {
        KOR::KorDebug(QStringLiteral("ZUN")).warning()
            << QStringLiteral("Configuration open error: ") + error;
    }
    throw QCoreApplication::translate("ZUN::Configuration", "Unknown configuration format");
}

} // namespace

QSharedPointer<Manager> loadConfiguration(const QString& path) {
    try {
        return firstFormatOf(path);
    } catch (const Unreadable& unreadable) {
        KOR::KorDebug(QStringLiteral("ZUN")).warning()
            << QStringLiteral("Configuration open error: ") + unreadable.reason;
        throw unreadable.reason;
    }
}

} // namespace ZUN::Configuration
