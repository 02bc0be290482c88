#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariant>

class QTimer;

namespace ZUN::Common::Communication {

namespace Notification {

// A notification from a program to the service.
class INotification {
public:
    explicit INotification(const QUuid& type);
    QUuid type() const { return m_type; }
    void setMessage(const QJsonObject& message) { m_message = message; }
    QJsonObject message() const { return m_message; }
    bool send();

private:
    QUuid m_type;
    QJsonObject m_message;
};

// Makes the notifications that the programs send; null for a type the service does not take.
class Factory : public QObject {
    Q_OBJECT
public:
    explicit Factory(QObject* parent = nullptr);
    INotification* create(const QUuid& type);
};

// Reads a notification document from the service: {"type": "{uuid}", "message": {...}}.
class IParser {
public:
    IParser(const QUuid& type, const QMap<QString, QVariant>& message);
    QUuid type() const { return m_type; }
    QMap<QString, QVariant> message() const { return m_message; }

private:
    QUuid m_type;
    QMap<QString, QVariant> m_message;
};

class ParserFactory {
public:
    static ParserFactory* instance() {
        static ParserFactory factory;
        return &factory;
    }
    // Caller-owned parser, or null for a document that is not a notification.
    IParser* create(const QJsonDocument& document) const;
};

// Builds the document form of a notification.
QJsonDocument document(const QUuid& type, const QJsonObject& message);

} // namespace Notification

// Delivers the service's notifications to the program: those the back end has for it as it
// connects, and those the service posts while this process runs, whichever run made them post.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    static QPointer<NotificationCenter>& instance() {
        static QPointer<NotificationCenter> center(create());
        return center;
    }

signals:
    void notification(const QJsonDocument& document);

private:
    NotificationCenter();
    static NotificationCenter* create();
    void poll();

    QTimer* m_timer;
};

} // namespace ZUN::Common::Communication
