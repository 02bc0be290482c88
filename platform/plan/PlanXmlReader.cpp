/*
 * Reads a plan's fields from the direct children of one XML element, with a fallback from the
 * caller for what is missing. Flags and numbers are fetched as text and then parsed, so a missing
 * element and an unreadable value both end in the fallback. Groups give a reader for the child
 * element, and passwords are decrypted on the way out.
 */
#include "platform/plan/PlanXmlReader.h"

#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"

namespace Platform {

PlanXmlReader::PlanXmlReader(const QDomElement& element)
    : m_element(element) {}

PlanXmlReader PlanXmlReader::group(const QString& name) const {
    // A missing group gives a reader on a null element, in which lookups find nothing and so
    // return their fallbacks.
    return PlanXmlReader(m_element.firstChildElement(name));
}

bool PlanXmlReader::has(const QString& name) const {
    return !m_element.firstChildElement(name).isNull();
}

QString PlanXmlReader::text(const QString& name, const QString& fallback) const {
    const QDomElement element = m_element.firstChildElement(name);
    // An element that is present but empty gives empty text, not the fallback.
    return element.isNull() ? fallback : element.text();
}

bool PlanXmlReader::flag(const QString& name, bool fallback) const {
    return flagOf(text(name, QString()), fallback);
}

qint64 PlanXmlReader::number(const QString& name, qint64 fallback) const {
    return numberOf(text(name, QString()), fallback);
}

bool PlanXmlReader::flagOf(const QString& text, bool fallback) {
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return fallback;
}

qint64 PlanXmlReader::numberOf(const QString& text, qint64 fallback) {
    bool ok = false;
    // The whole trimmed text must be a number: " 42 " gives 42, "42x" the fallback.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

QStringList PlanXmlReader::list(const QString& name, const QString& itemName,
                                const QStringList& fallback) const {
    const QDomElement group = m_element.firstChildElement(name);
    // Only a missing group takes the fallback; one without items gives an empty list, so a list
    // saved empty stays empty.
    if (group.isNull())
        return fallback;
    QStringList values;
    for (QDomElement item = group.firstChildElement(itemName); !item.isNull();
         item = item.nextSiblingElement(itemName))
        values.append(item.text());
    return values;
}

QString PlanXmlReader::secret(const QString& name, const QString& fallback) const {
    if (!has(name))
        return fallback;
    const QString stored = text(name, QString());
    // Text that is not in the encrypted form is returned as it stands.
    if (!SHARED::cryptNS::is_encrypted(stored))
        return stored;
    bool ok = false;
    const QString clear = SHARED::cryptNS::decrypt_local_password(stored, &ok);
    if (!ok)
        KOR::KorDebug(QStringLiteral("ZUN")).warning()
            << "A plan password was protected by another installation and cannot be read here";
    return clear;
}

} // namespace Platform
