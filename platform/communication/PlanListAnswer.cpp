/*
 * Lets a reader take plan values by index without knowing whether the list came as rows or as
 * JSON. The constructor used sets m_fromRows, and each accessor chooses its source by that flag.
 * Rows are turned into JSON only when info(), list() or toJson() asks, so reading a few names from
 * a long list costs no conversion.
 */
#include "platform/communication/PlanListAnswer.h"

#include "definitions/ClassicCommands.h"
#include "definitions/PlanRecordKeys.h"
#include "platform/plan/PlanValues.h"

namespace ZUN::Common::Communication {

namespace {
namespace Info = Commands::Format::Plan::DataType::Info;
}

PlanListAnswer::PlanListAnswer(const QJsonArray& list)
    : m_list(list) {}

PlanListAnswer::PlanListAnswer(QVector<Row> rows)
    : m_rows(std::move(rows))
    , m_fromRows(true) {}

// The flag decides, not which container is filled, so an empty set of rows is still a list from
// rows with size 0.
int PlanListAnswer::size() const {
    return m_fromRows ? m_rows.size() : m_list.size();
}

// The index must lie between 0 and size() - 1: QVector::at() does not accept one outside that
// range. In a JSON list, a missing value reads as empty text here and as 0 in the number
// accessors.
QString PlanListAnswer::id(int index) const {
    return m_fromRows ? m_rows.at(index).plan.id().toString() : info(index).value(Info::ID).toString();
}

QString PlanListAnswer::name(int index) const {
    return m_fromRows ? m_rows.at(index).plan.displayName() : info(index).value(Info::Name).toString();
}

int PlanListAnswer::type(int index) const {
    return m_fromRows ? m_rows.at(index).plan.type().type() : info(index).value(Info::Type).toInt();
}

int PlanListAnswer::subtype(int index) const {
    return m_fromRows ? m_rows.at(index).plan.type().subtype() : info(index).value(Info::SubType).toInt();
}

int PlanListAnswer::status(int index) const {
    return m_fromRows ? m_rows.at(index).plan.status().value() : info(index).value(Info::Status).toInt();
}

int PlanListAnswer::lastRunStatus(int index) const {
    return m_fromRows ? m_rows.at(index).plan.lastRunStatus().code()
                      : info(index).value(Info::LastRunStatus).toInt();
}

// The row holds a date and time, so it is converted to the text form that the JSON carries.
QString PlanListAnswer::lastRunTime(int index) const {
    return m_fromRows ? Platform::PlanValues::fromDateTime(m_rows.at(index).plan.lastRunTime())
                      : info(index).value(Info::LastRunTime).toString();
}

// Builds a new object at each call when the list holds rows; for single values the accessors above
// are cheaper.
QJsonObject PlanListAnswer::info(int index) const {
    if (!m_fromRows)
        return m_list.at(index).toObject();
    const Row& row = m_rows.at(index);
    // The XML stays out when the entry names the file that holds it.
    return row.plan.toJson(row.plan.planXmlFile().isEmpty(),
                           {{ZUN::PlanRecordKey::LastUploadedSize, row.lastUploadedSize},
                            {QStringLiteral("ForceFullSupported"), row.plan.type().isBackup()},
                            {ZUN::PlanRecordKey::Profile, row.profile}});
}

QJsonArray PlanListAnswer::list() const {
    if (!m_fromRows)
        return m_list;
    QJsonArray list;
    for (int i = 0; i < m_rows.size(); ++i)
        list.append(info(i));
    return list;
}

QJsonObject PlanListAnswer::toJson() const {
    return QJsonObject{{Commands::Format::Plan::GetList::Reply::Key, list()}};
}

} // namespace ZUN::Common::Communication
