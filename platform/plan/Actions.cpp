/*
 * Keeps the two actions apart in a plan by giving each a group of its own, which write() opens and
 * closes around it and read() looks up by the same name.
 */
#include "platform/plan/Actions.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
const QString Pre = QStringLiteral("PreAction");
const QString Post = QStringLiteral("PostAction");
} // namespace

void Actions::write(Platform::PlanWriter& writer) const {
    writer.beginGroup(Pre);
    m_pre.write(writer);
    writer.endGroup();
    writer.beginGroup(Post);
    m_post.write(writer);
    writer.endGroup();
}

void Actions::read(const Platform::PlanXmlReader& reader) {
    m_pre.read(reader.group(Pre));
    m_post.read(reader.group(Post));
}

} // namespace ZUN::Info::Plan
