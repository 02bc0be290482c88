#include "platform/product/ErrorCodes.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ZUN::ErrorCodes {

ErrorInfo::ErrorInfo(int code, const QString& message, const QString& path)
    : m_code(code)
    , m_message(message)
    , m_path(path) {}

QString ErrorInfo::toString(int parts) const {
    QString text;
    if (parts & Code)
        text = QStringLiteral("Error %1").arg(m_code);
    if ((parts & Message) && !m_message.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + m_message;
    if ((parts & Path) && !m_path.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(%1)").arg(m_path);
    return text;
}

ErrorInfoList::ErrorInfoList(const QList<ErrorInfoPtr>& list)
    : m_list(list) {}

bool ErrorInfoList::fromXml(const QByteArray& data) {
    QDomDocument document;
    if (!document.setContent(data))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("errors"))
        return false;
    QList<ErrorInfoPtr> parsed;
    for (QDomElement error = root.firstChildElement(QStringLiteral("error")); !error.isNull();
         error = error.nextSiblingElement(QStringLiteral("error"))) {
        parsed.append(ErrorInfoPtr::create(error.attribute(QStringLiteral("code")).toInt(), error.text(),
                                           error.attribute(QStringLiteral("path"))));
    }
    m_list += parsed;
    return true;
}

bool ErrorInfoList::fromJson(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    QList<ErrorInfoPtr> parsed;
    for (const QJsonValue& value : document.array()) {
        if (!value.isObject())
            return false;
        const QJsonObject object = value.toObject();
        parsed.append(ErrorInfoPtr::create(object.value(QStringLiteral("code")).toInt(),
                                           object.value(QStringLiteral("message")).toString(),
                                           object.value(QStringLiteral("path")).toString()));
    }
    m_list += parsed;
    return true;
}

} // namespace ZUN::ErrorCodes
