#include "platform/storage/ContentObject.h"

#include <QJsonDocument>

#include <algorithm>

namespace ZUN::Info::Repository {

namespace {
const QString Path = QStringLiteral("Path");
const QString TypeName = QStringLiteral("TypeName");

// Appends the text as a JSON string. False for text that no JSON text can carry as it is (half of
// a surrogate pair).
bool appendString(QString* json, const QString& text) {
    json->append(QLatin1Char('"'));
    const QChar* const end = text.constData() + text.size();
    const auto plain = [](QChar c) {
        return c.unicode() >= 0x20 && c != QLatin1Char('"') && c != QLatin1Char('\\') && !c.isSurrogate();
    };
    if (std::all_of(text.constData(), end, plain)) {
        json->append(text);
        json->append(QLatin1Char('"'));
        return true;
    }
    for (const QChar* c = text.constData(); c != end; ++c) {
        const ushort unit = c->unicode();
        if (unit == '"' || unit == '\\') {
            json->append(QLatin1Char('\\'));
            json->append(*c);
        } else if (unit < 0x20) {
            json->append(QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0')));
        } else if (c->isHighSurrogate()) {
            if (c + 1 == end || !c[1].isLowSurrogate())
                return false;
            json->append(c, 2);
            ++c;
        } else if (c->isLowSurrogate()) {
            return false;
        } else {
            json->append(*c);
        }
    }
    json->append(QLatin1Char('"'));
    return true;
}

} // namespace

QJsonObject ContentObject::toJson() const {
    return QJsonObject{{Path, m_path}, {TypeName, m_typeName}};
}

QJsonArray ContentObject::toJson(const QList<ContentObject>& objects) {
    // One JSON text read at once: the parser fills the array directly, where each object made
    // member by member copies every value twice.
    QString json;
    json.reserve(objects.size() * 64 + 2);
    json.append(QLatin1Char('['));
    bool carried = true;
    for (const ContentObject& object : objects) {
        if (json.size() > 1)
            json.append(QLatin1Char(','));
        json.append(QLatin1String("{\"Path\":"));
        carried = carried && appendString(&json, object.m_path);
        json.append(QLatin1String(",\"TypeName\":"));
        carried = carried && appendString(&json, object.m_typeName);
        json.append(QLatin1Char('}'));
        if (!carried)
            break;
    }
    json.append(QLatin1Char(']'));
    if (carried)
        return QJsonDocument::fromJson(json.toUtf8()).array();
    QJsonArray array;
    for (const ContentObject& object : objects)
        array.append(object.toJson());
    return array;
}

ContentObject ContentObject::fromJson(const QJsonObject& object) {
    return ContentObject(object.value(Path).toString(), object.value(TypeName).toString());
}

} // namespace ZUN::Info::Repository
