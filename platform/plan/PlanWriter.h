#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// Where a plan puts its fields. Every plan class describes its fields once, through this
// interface, and the same description yields the XML form the service stores and the JSON form
// the programs print, so the two can never drift apart.
class PlanWriter {
public:
    virtual ~PlanWriter() = default;

    virtual void beginGroup(const QString& name) = 0;
    virtual void endGroup() = 0;
    virtual void text(const QString& name, const QString& value) = 0;
    virtual void flag(const QString& name, bool value) = 0;
    virtual void number(const QString& name, qint64 value) = 0;
    virtual void list(const QString& name, const QString& itemName, const QStringList& values) = 0;
    // A password: the XML form keeps it encrypted for this installation, the JSON form masked.
    virtual void secret(const QString& name, const QString& value) = 0;
};

} // namespace Platform
