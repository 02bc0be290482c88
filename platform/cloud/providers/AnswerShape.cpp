/*
 * Parses a whole body, as XML or as JSON, before reporting anything about its shape.
 */
#include "platform/cloud/providers/AnswerShape.h"

#include <QJsonDocument>
#include <QXmlStreamReader>

namespace Platform::Cloud {

QString AnswerShape::xmlRoot(const QByteArray& body) {
    QXmlStreamReader xml(body);
    QString root;
    while (!xml.atEnd()) {
        xml.readNext();
        if (root.isEmpty() && xml.isStartElement())
            root = xml.name().toString();
    }
    // The loop runs past the root to the end, so a document that breaks off or goes wrong later
    // also gives an empty name.
    return xml.hasError() ? QString() : root;
}

bool AnswerShape::jsonObject(const QByteArray& body, QJsonObject* object) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

} // namespace Platform::Cloud
