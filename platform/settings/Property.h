#pragma once

#include <QString>

namespace ZUN {

class DefaultSettings;

// One named setting of the store. setValue() writes through to the settings file at once and
// answers false when the file could not be written.
class Property {
public:
    Property(DefaultSettings* store, const QString& key, const QString& value);

    QString key() const { return m_key; }
    QString value() const { return m_value; }
    bool setValue(const QString& value);

private:
    friend class DefaultSettings;
    DefaultSettings* m_store;
    QString m_key;
    QString m_value;
};

} // namespace ZUN
