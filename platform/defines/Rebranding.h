#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace ZUN::Defines {

// Branding values: the product name and which providers and options a build offers. Built-in
// defaults allow everything; config/branding.json overrides single keys.
class Rebranding {
public:
    static Rebranding* instance() {
        static Rebranding branding;
        return &branding;
    }

    QVariant value(const QString& key) const;
    QJsonObject toJsonObject() const;

    static QString defaultProductName() { return QStringLiteral("Zun Backup"); }

private:
    Rebranding();
    QJsonObject m_values;
};

} // namespace ZUN::Defines
