#pragma once

#include "platform/plan/PlanWriter.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>

namespace Platform {

// Writes a plan's fields as the XML document the service stores: one element a field, groups as
// nested elements, lists as repeated item elements. No value goes into an attribute, so the
// password element holds its text and nothing else.
class PlanXmlWriter : public PlanWriter {
public:
    explicit PlanXmlWriter(const QString& rootName);

    void beginGroup(const QString& name) override;
    void endGroup() override;
    void text(const QString& name, const QString& value) override;
    void flag(const QString& name, bool value) override;
    void number(const QString& name, qint64 value) override;
    void list(const QString& name, const QString& itemName, const QStringList& values) override;
    void secret(const QString& name, const QString& value) override;

    // False when a password could not be protected, or a text holds a character XML cannot
    // carry: such a plan must not be written at all.
    bool isValid() const { return !m_failed; }
    QString toString() const;

private:
    void appendText(QDomElement& parent, const QString& name, const QString& value);

    QDomDocument m_document;
    QList<QDomElement> m_open;
    bool m_failed = false;
};

} // namespace Platform
