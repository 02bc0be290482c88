#include "common/SettingRules.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/LogLevel.h"
#include "platform/network/CheckLocalPort.h"
#include "platform/network/EmailAddressesConfirmed.h"
#include "platform/product/ProviderDefines.h"
#include "platform/settings/DefaultSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ZUN::CLI::SettingRules {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SettingRules", text);
}

constexpr qint64 LeastThreadCount = 1;
constexpr qint64 MostThreadCount = 100;
constexpr int LargestPort = 65535;
// The service keeps the port above the https port for itself.
constexpr int LargestHttpsPort = 65534;

// -1 for a port not given; a given text that is no number reads as 0 and is refused by its range.
int givenPort(const QString& text) {
    return text.isEmpty() ? -1 : text.toInt();
}

} // namespace

bool acceptsThreadCount(const QString& text) {
    const qint64 count = text.toLongLong();
    return count >= LeastThreadCount && count <= MostThreadCount;
}

qint64 storedThreadCount() {
    qint64 count = ZUN::DefaultSettings::getThreadCount().toLongLong();
    if (count < LeastThreadCount) {
        ZUN::DefaultSettings::setThreadCount(ZUN::DefaultSettings::getDefaultThreadCount());
        count = ZUN::DefaultSettings::getThreadCount().toLongLong();
    }
    return count;
}

QueueSize checkQueueSize(const QString& text) {
    bool ok = false;
    const qint64 size = text.toLongLong(&ok);
    if (!ok)
        return QueueSize::NotANumber;
    return size < 0 ? QueueSize::Negative : QueueSize::Accepted;
}

qint64 storedQueueSize() {
    qint64 size = ZUN::DefaultSettings::getGlacierQueueSize().toLongLong();
    if (size < 0) {
        ZUN::DefaultSettings::setGlacierQueueSize(ZUN::DefaultSettings::getDefaultGlacierQueueSize());
        size = ZUN::DefaultSettings::getGlacierQueueSize().toLongLong();
    }
    return size;
}

PositiveNumber checkPositiveNumber(const QString& text, int* number) {
    bool ok = false;
    *number = text.toInt(&ok);
    if (!ok)
        return PositiveNumber::NotANumber;
    return *number < 1 ? PositiveNumber::NotPositive : PositiveNumber::Accepted;
}

ProxyPort checkProxyPort(const QString& text, int* port) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        return ProxyPort::NotANumber;
    if (number < 0 || number > LargestPort)
        return ProxyPort::OutOfRange;
    *port = number;
    return ProxyPort::Accepted;
}

QString webAccessPortRefusal(const QString& httpText, const QString& httpsText, int* httpPort,
                             int* httpsPort) {
    *httpPort = givenPort(httpText);
    *httpsPort = givenPort(httpsText);
    if (*httpPort != -1) {
        if (*httpPort < 1 || *httpPort > LargestPort)
            return tr("Port %1 is invalid").arg(*httpPort);
        if (!KOR::Network::CheckLocalPort(quint16(*httpPort)).check())
            return tr("Port %1 is already in use").arg(*httpPort);
    }
    if (*httpsPort != -1) {
        if (*httpsPort < 1 || *httpsPort > LargestHttpsPort)
            return tr("Port number %1 is invalid").arg(*httpsPort);
        if (!KOR::Network::CheckLocalPort(quint16(*httpsPort)).check())
            return tr("Port number %1 is already in use").arg(*httpsPort);
    }
    if (*httpPort == -1 && *httpsPort == -1)
        return QString();
    if (*httpPort == *httpsPort)
        return tr("The ports you specify are the same");
    if (*httpPort != -1 && ZUN::DefaultSettings::getWebAccessHttpsPort().toInt() == *httpPort)
        return tr("The port you specify is the same as the https connection port");
    if (*httpsPort != -1 && ZUN::DefaultSettings::getWebAccessHttpPort().toInt() == *httpsPort)
        return tr("The port you specify is the same as the http connection port");
    return QString();
}

QString normalisedAddresses(const QString& list) {
    QString text = list;
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    return text;
}

bool confirmAddresses(const QString& userName, const QString& list) {
    ZUN::SOAP::EmailAddressesConfirmed confirmation;
    const bool sent = confirmation.isAllowed(userName, list);
    QTextStream& out = KOR::KorDebug("").output();
    if (confirmation.responseStatus() != 200) {
        out << tr("Cannot reach %1 email service, check connection and try again")
                   .arg(ZUN::defines::ProviderDefines::ProviderName());
        return false;
    }
    if (sent)
        out << tr("Confirmation email is sent to \"") << list
            << tr("\". Please check your email to confirm your registration. \nYou will not receive "
                  "notification "
                  "until you confirm your email address.\n");
    return true;
}

QString defaultChunkFolder() {
    return QStringLiteral("/tmp/") + ZUN::defines::ProviderDefines::DisplayName() + QStringLiteral("/Plans/");
}

QString absoluteChunkFolder(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

ChunkFolder prepareChunkFolder(const QString& absolutePath) {
    const QFileInfo folder(absolutePath);
    if (folder.exists())
        return folder.isDir() ? ChunkFolder::Ready : ChunkFolder::CannotCreate;
    if (!QDir().mkpath(absolutePath))
        return ChunkFolder::CannotCreate;
    if (::chmod(QFile::encodeName(absolutePath).constData(), S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX) != 0)
        return ChunkFolder::CannotOpen;
    return ChunkFolder::Ready;
}

bool storeLogging(int level, const QMap<QString, QString>& values) {
    using ZUN::Defines::Log::Level;
    const Level before = Level::getFromDefault();
    if (level >= 0 && !Level(level).saveToDefault())
        return false;
    if (values.isEmpty() || ZUN::DefaultSettings::instance()->setValues(values))
        return true;
    if (level >= 0 && !before.saveToDefault())
        KOR::KorDebug("ZUN").warning() << "The logging level cannot be put back to" << before.toString();
    return false;
}

} // namespace ZUN::CLI::SettingRules
