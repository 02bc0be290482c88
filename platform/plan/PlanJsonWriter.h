#pragma once

#include "platform/plan/PlanWriter.h"

#include <QJsonObject>
#include <QList>
#include <QPair>

namespace Platform {

// Writes a plan's fields as a JSON object with the element names of the XML form as keys. Yes/no
// values are JSON booleans, numbers JSON numbers; a password shows only whether it is set.
class PlanJsonWriter : public PlanWriter {
public:
    PlanJsonWriter();

    void beginGroup(const QString& name) override;
    void endGroup() override;
    void text(const QString& name, const QString& value) override;
    void flag(const QString& name, bool value) override;
    void number(const QString& name, qint64 value) override;
    void list(const QString& name, const QString& itemName, const QStringList& values) override;
    void secret(const QString& name, const QString& value) override;

    QJsonObject object() const;

private:
    // Open groups: the name each will take in its parent, and what it holds so far.
    QList<QPair<QString, QJsonObject>> m_open;
};

} // namespace Platform
