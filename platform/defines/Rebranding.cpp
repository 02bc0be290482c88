#include "platform/defines/Rebranding.h"

#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

namespace ZUN::Defines {

Rebranding::Rebranding() {
    QJsonObject stored;
    if (Platform::JsonFile::read(AppPath::to().branding(), &stored) == Platform::JsonFile::Read::Ok)
        m_values = stored;
}

QVariant Rebranding::value(const QString& key) const {
    if (m_values.contains(key))
        return m_values.value(key).toVariant();
    if (key == QLatin1String("ProductName"))
        return defaultProductName();
    // Unset switches allow: a key that denies something is off, every other switch is on.
    return !key.startsWith(QLatin1String("Deny"));
}

QJsonObject Rebranding::toJsonObject() const {
    QJsonObject values = m_values;
    if (!values.contains(QStringLiteral("ProductName")))
        values.insert(QStringLiteral("ProductName"), defaultProductName());
    return values;
}

} // namespace ZUN::Defines
