#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace Platform::Cloud {

// Whether a storage's answer has the shape of one: a page of a portal, a proxy's notice or bytes
// of nothing in particular may come back with status 200, and must not pass for an empty listing.
class AnswerShape {
public:
    // The name of the root element of a well-formed XML document; empty for anything else.
    static QString xmlRoot(const QByteArray& body);
    // True, and *object set, when the body is a JSON object.
    static bool jsonObject(const QByteArray& body, QJsonObject* object);
};

} // namespace Platform::Cloud
