#pragma once

#include <QJsonObject>
#include <QString>

namespace ZUN::Info::Plan {

// The JSON form of a plan's XML, for printing: the XML form's names as keys, typed values, and a
// set password shown as "*****". XML that is no plan gives the empty object.
class PlanToJson {
public:
    static QJsonObject toJson(const QString& xml);
};

} // namespace ZUN::Info::Plan
