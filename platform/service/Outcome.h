#pragma once

#include <QJsonObject>
#include <QString>

namespace Platform {

// What the stand-in service answers to one request, before the command delivers it.
struct Outcome {
    enum Kind { Reply, Error, Timeout, Malformed, WrongType };
    Kind kind = Reply;
    int status = 2;    // second-generation status of a Reply
    QString message;   // error text of status 3 or of a transport error
    QJsonObject reply; // classic: the whole reply envelope; second generation: the response fields
    int delayMs = 0;
};

// Thrown by a handler to refuse a request: the caller sees a reply error (classic) or status 3
// with the message (second generation).
struct ServiceError {
    QString message;
    int status = 3;
};

} // namespace Platform
