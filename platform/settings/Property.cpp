#include "platform/settings/Property.h"

#include "platform/settings/DefaultSettings.h"

namespace ZUN {

Property::Property(DefaultSettings* store, const QString& key, const QString& value)
    : m_store(store)
    , m_key(key)
    , m_value(value) {}

bool Property::setValue(const QString& value) {
    if (!m_store->persist({{m_key, value}}))
        return false;
    m_value = value;
    return true;
}

} // namespace ZUN
