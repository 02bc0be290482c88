#pragma once

#include <QDomElement>
#include <QString>
#include <QStringList>

namespace Platform {

// Reads the fields of a plan's XML form. Every read takes the value the object holds now as its
// fallback: a field the document lacks, or holds in a form that does not read, keeps that value,
// so plans written by an older form of the model still load with the model's defaults.
class PlanXmlReader {
public:
    explicit PlanXmlReader(const QDomElement& element);

    PlanXmlReader group(const QString& name) const;
    bool has(const QString& name) const;

    QString text(const QString& name, const QString& fallback) const;
    bool flag(const QString& name, bool fallback) const;
    qint64 number(const QString& name, qint64 fallback) const;
    QStringList list(const QString& name, const QString& itemName, const QStringList& fallback) const;
    // A password as the XML writer protected it; a clear text (a hand-made plan file) is taken as
    // it stands. One this installation cannot decrypt reads as no password.
    QString secret(const QString& name, const QString& fallback) const;

    // What flag() and number() make of a field's text: a reader of the XML that holds no element
    // reads its fields as this one does.
    static bool flagOf(const QString& text, bool fallback);
    static qint64 numberOf(const QString& text, qint64 fallback);

private:
    QDomElement m_element;
};

} // namespace Platform
