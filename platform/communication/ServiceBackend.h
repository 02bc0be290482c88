#pragma once

#include "platform/communication/V2Command.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace Platform {

// The data of a classic answer as a back end in the program's own process may hand it over: the
// record the program reads, in place of the JSON it stands for (toJson()). A long answer (a list of
// many plans) is then neither made as JSON nor read back.
class AnswerRecord {
public:
    virtual ~AnswerRecord() = default;
    virtual QJsonObject toJson() const = 0;
};

// What a back end answers to one request, before the command delivers it from the event loop.
struct Outcome {
    enum Kind { Reply, Error, Timeout, Malformed, WrongType };
    Kind kind = Reply;
    int status = 2;    // second-generation status of a Reply
    QString message;   // error text of status 3 or of a transport error
    QJsonObject reply; // classic: the whole reply envelope; second generation: the response fields
    // Second generation: the response record itself, in place of `reply`. A back end in the
    // program's own process may answer so, and a long answer (a list of many plans) is then neither
    // written as JSON nor read back; the command takes it only when it is the record it reads.
    QSharedPointer<ZUN::Common::Communication::V2::Command::Response> record;
    // Classic: the reply's data as a record, when the back end answered so; the envelope of
    // `reply` then holds no data of its own.
    QSharedPointer<const AnswerRecord> answer;
    int delayMs = 0; // how long after exec() the answer arrives
};

// The backup service as the communication library sees it: requests go out as a classic name or a
// command id with JSON, answers come back as a status with JSON. The library builds its commands,
// records and signals on top; which service stands behind (the embedded stand-in, or a connection
// to a running one) is decided by whoever installs it at start-up, so the library depends on none.
class ServiceBackend {
public:
    virtual ~ServiceBackend() = default;

    // False when the service cannot be reached: the manager is then null.
    virtual bool acceptsConnections() = 0;
    // False when the service sends this program no notifications: the notification centre is null.
    virtual bool sendsNotifications() = 0;
    // Notifications the service has for a program as it connects: {"type", "message", "delay"}.
    virtual QJsonArray notificationsOnConnect() = 0;
    // The service delivers what it posts for the programs from the moment a program follows its
    // notifications: what it posted before is not news to this program.
    virtual void followNotifications() = 0;
    // What the service posted since the program began to follow or since the call before, oldest
    // first: {"type", "message"} each.
    virtual QJsonArray postedNotifications() = 0;

    // A program announces itself with its agent type and information.
    virtual void registerAgent(int agentType, const QJsonObject& info) = 0;

    // Whether the service takes this command; asked once for every command the manager makes.
    virtual bool takesClassic(const QString& name) = 0;
    virtual bool takesSecondGeneration(const QUuid& commandId) = 0;

    // A classic request: the whole request envelope in, the reply envelope out.
    virtual Outcome classic(const QString& name, const QJsonObject& request) = 0;
    // classic(), but the reply's data may come as a record (Outcome::answer) where the back end
    // has one; without one, as classic() answers.
    virtual Outcome classicRecord(const QString& name, const QJsonObject& request) {
        return classic(name, request);
    }
    // A second-generation request: the request record's fields in, the status and the response
    // record's fields out.
    virtual Outcome secondGeneration(const QUuid& commandId, const QJsonObject& fields) = 0;
    // A synchronous query answered by a classic command: its data, or false with the reason. The
    // query key names the query apart from the command it asks (fault scripts address it by it).
    virtual bool query(const QString& queryKey, const QString& name, const QJsonObject& params,
                       QJsonObject* data, QString* error = nullptr) = 0;
    // query(), but the data may come as a record (`*record` set, `*data` left as it was) where the
    // back end has one; without one, as query() answers.
    virtual bool queryRecord(const QString& queryKey, const QString& name, const QJsonObject& params,
                             QSharedPointer<const AnswerRecord>* record, QJsonObject* data,
                             QString* error = nullptr) {
        Q_UNUSED(record)
        return query(queryKey, name, params, data, error);
    }
    // A notification the program sends to the service.
    virtual void receiveNotification(const QUuid& type, const QJsonObject& message) = 0;

    // The provider is asked at first use, so that a back end reading the state folder is made only
    // when a request needs it and after the program has settled its environment.
    using Provider = ServiceBackend* (*)();
    static void install(Provider provider);
    // The installed back end; null when none is installed (the service cannot be reached).
    static ServiceBackend* installed();
};

} // namespace Platform
