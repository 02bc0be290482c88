/*
 * Builds nested JSON from a stack of open groups. Each value goes into the last entry of the
 * stack, and ending a group moves its object into the entry below, under the name given when it
 * began. The bottom entry is the unnamed root, which becomes the result.
 */
#include "platform/plan/PlanJsonWriter.h"

#include <QJsonArray>

namespace Platform {

PlanJsonWriter::PlanJsonWriter() {
    m_open.append(qMakePair(QString(), QJsonObject()));
}

void PlanJsonWriter::beginGroup(const QString& name) {
    m_open.append(qMakePair(name, QJsonObject()));
}

void PlanJsonWriter::endGroup() {
    // The root must stay, because the value methods call last() without a check; an endGroup()
    // with no open group therefore changes nothing.
    if (m_open.size() < 2)
        return;
    const QPair<QString, QJsonObject> group = m_open.takeLast();
    m_open.last().second.insert(group.first, group.second);
}

void PlanJsonWriter::text(const QString& name, const QString& value) {
    m_open.last().second.insert(name, value);
}

void PlanJsonWriter::flag(const QString& name, bool value) {
    m_open.last().second.insert(name, value);
}

void PlanJsonWriter::number(const QString& name, qint64 value) {
    m_open.last().second.insert(name, value);
}

void PlanJsonWriter::list(const QString& name, const QString& itemName, const QStringList& values) {
    Q_UNUSED(itemName)
    m_open.last().second.insert(name, QJsonArray::fromStringList(values));
}

void PlanJsonWriter::secret(const QString& name, const QString& value) {
    // The mask has a fixed length, so it does not reveal how long the password is.
    m_open.last().second.insert(name, value.isEmpty() ? QString() : QStringLiteral("*****"));
}

QJsonObject PlanJsonWriter::object() const {
    // Groups left open are closed into their parents, so the result is always whole.
    QList<QPair<QString, QJsonObject>> open = m_open;
    while (open.size() > 1) {
        const QPair<QString, QJsonObject> group = open.takeLast();
        open.last().second.insert(group.first, group.second);
    }
    return open.first().second;
}

} // namespace Platform
