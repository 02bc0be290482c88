#include "platform/core/JsonShape.h"

namespace Platform {

namespace {
// Whether setting `value` in place of `base` leaves the member as it is: equal texts are stored
// alike. Other values cost little to set, and are always set.
bool sameText(const QJsonValue& value, const QJsonValue& base) {
    return value.isString() && base.isString() && value.toString() == base.toString();
}
} // namespace

JsonShape::JsonShape(const QStringList& keys)
    : m_keys(keys) {
    for (const QString& key : keys)
        m_base.insert(key, QJsonValue::Null);
    for (auto it = m_base.constBegin(); it != m_base.constEnd(); ++it)
        m_places.append(int(keys.indexOf(it.key())));
    m_baseValues.fill(QJsonValue::Null, keys.size());
}

QJsonObject JsonShape::make(const QVector<QJsonValue>& values) {
    QJsonObject object = m_base;
    int member = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const int place = m_places.at(member++);
        if (!sameText(values.at(place), m_baseValues.at(place)))
            it.value() = values.at(place);
    }
    if (!m_made) {
        m_made = true;
        m_base = object;
        m_baseValues = values;
    }
    return object;
}

} // namespace Platform
