#include "platform/communication/Notification.h"

#include "platform/core/Functions.h"
#include "platform/defines/AppPath.h"
#include "platform/communication/ServiceBackend.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>

#include <sys/stat.h>

namespace ZUN::Common::Communication {

namespace Notification {

INotification::INotification(const QUuid& type)
    : m_type(type) {}

bool INotification::send() {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend)
        return false;
    backend->receiveNotification(m_type, m_message);
    return true;
}

Factory::Factory(QObject* parent)
    : QObject(parent) {}

INotification* Factory::create(const QUuid& type) {
    return type.isNull() ? nullptr : new INotification(type);
}

IParser::IParser(const QUuid& type, const QMap<QString, QVariant>& message)
    : m_type(type)
    , m_message(message) {}

IParser* ParserFactory::create(const QJsonDocument& document) const {
    const QJsonObject object = document.object();
    const QUuid type(object.value(QStringLiteral("type")).toString());
    if (!document.isObject() || type.isNull())
        return nullptr;
    return new IParser(type, object.value(QStringLiteral("message")).toObject().toVariantMap());
}

QJsonDocument document(const QUuid& type, const QJsonObject& message) {
    return QJsonDocument(
        QJsonObject{{QStringLiteral("type"), type.toString()}, {QStringLiteral("message"), message}});
}

} // namespace Notification

namespace {
QString queuePath() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/notifications.jsonl");
}

// Which file a path names now; zeros when there is none.
QPair<quint64, quint64> fileAt(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}
} // namespace

NotificationCenter* NotificationCenter::create() {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend || !backend->sendsNotifications())
        return nullptr;
    return new NotificationCenter();
}

NotificationCenter::NotificationCenter()
    : m_timer(new QTimer(this)) {
    // Only what is posted from now on is news to this run.
    m_file = fileAt(queuePath());
    m_offset = QFile(queuePath()).size();
    connect(m_timer, &QTimer::timeout, this, &NotificationCenter::poll);
    m_timer->start(100);
    // What the service has for a program as it connects arrives as if it had just been sent.
    const QJsonArray onConnect = Platform::ServiceBackend::installed()->notificationsOnConnect();
    for (const QJsonValue& value : onConnect) {
        const QJsonObject entry = value.toObject();
        const QJsonDocument doc =
            Notification::document(QUuid(entry.value(QStringLiteral("type")).toString()),
                                   entry.value(QStringLiteral("message")).toObject());
        QTimer::singleShot(Platform::scaledDelay(entry.value(QStringLiteral("delay")).toInt()), this,
                           [this, doc] { emit notification(doc); });
    }
}

void NotificationCenter::poll() {
    const QString path = queuePath();
    const QPair<quint64, quint64> current = fileAt(path);
    if (current != m_file) {
        // The queue has moved on to a new file: what was posted since the last look is at the end
        // of the one before.
        if (m_file != QPair<quint64, quint64>(0, 0) && fileAt(path + QStringLiteral(".1")) == m_file)
            readFrom(path + QStringLiteral(".1"));
        m_file = current;
        m_offset = 0;
    }
    if (QFileInfo(path).size() < m_offset)
        m_offset = 0;
    readFrom(path);
}

void NotificationCenter::readFrom(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= m_offset)
        return;
    file.seek(m_offset);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.endsWith('\n'))
            break;
        m_offset += line.size();
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject())
            emit notification(document);
    }
}

} // namespace ZUN::Common::Communication
