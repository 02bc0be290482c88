/*
 * Builds a plan's XML as a DOM tree in memory and turns it into text only in toString(). m_open is
 * the stack of elements still open, with the root at the bottom, and a new field goes under the
 * last one. Bad input does not stop the writing: it sets m_failed, which is not cleared again, so
 * a caller must ask isValid() before it uses the text.
 */
#include "platform/plan/PlanXmlWriter.h"

#include "platform/crypt/CryptNS.h"

namespace Platform {

namespace {
// XML 1.0 has no form for most control characters: a document holding one would not read back.
bool isXmlText(const QString& value) {
    for (const QChar c : value) {
        const ushort u = c.unicode();
        // Tab, line feed and carriage return are the control characters below 0x20 that pass: 0x1F
        // fails, 0x20 passes.
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}
} // namespace

PlanXmlWriter::PlanXmlWriter(const QString& rootName) {
    m_document.appendChild(m_document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = m_document.createElement(rootName);
    m_document.appendChild(root);
    // A QDomElement is a handle on a shared node, so changes made through this copy reach the
    // document's own tree.
    m_open.append(root);
}

void PlanXmlWriter::beginGroup(const QString& name) {
    QDomElement group = m_document.createElement(name);
    m_open.last().appendChild(group);
    m_open.append(group);
}

void PlanXmlWriter::endGroup() {
    // The root stays on the stack even after an endGroup() too many, because m_open.last() needs
    // an element to return.
    if (m_open.size() > 1)
        m_open.removeLast();
}

void PlanXmlWriter::appendText(QDomElement& parent, const QString& name, const QString& value) {
    if (!isXmlText(value))
        m_failed = true;
    QDomElement element = m_document.createElement(name);
    // A parser drops text that is only white space; a CDATA section keeps it.
    if (!value.isEmpty() && value.trimmed().isEmpty())
        element.appendChild(m_document.createCDATASection(value));
    else if (!value.isEmpty())
        element.appendChild(m_document.createTextNode(value));
    parent.appendChild(element);
}

void PlanXmlWriter::text(const QString& name, const QString& value) {
    appendText(m_open.last(), name, value);
}

void PlanXmlWriter::flag(const QString& name, bool value) {
    text(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void PlanXmlWriter::number(const QString& name, qint64 value) {
    text(name, QString::number(value));
}

void PlanXmlWriter::list(const QString& name, const QString& itemName, const QStringList& values) {
    QDomElement group = m_document.createElement(name);
    for (const QString& value : values)
        appendText(group, itemName, value);
    // An empty list still leaves its outer element in the document.
    m_open.last().appendChild(group);
}

void PlanXmlWriter::secret(const QString& name, const QString& value) {
    // An empty password skips encryption, so an empty result further down can only mean that
    // encryption failed.
    if (value.isEmpty()) {
        text(name, QString());
        return;
    }
    const QString sealed = SHARED::cryptNS::encrypt_local_password(value);
    if (sealed.isEmpty())
        m_failed = true;
    text(name, sealed);
}

QString PlanXmlWriter::toString() const {
    return m_document.toString(2);
}

} // namespace Platform
