#pragma once

#include <QSharedPointer>
#include <QString>
#include <QUuid>

namespace ZUN::Info::Plan {
class Base;
}

// The plan file the service keeps for a plan, read directly by the edit commands.
class StoredPlan {
public:
    // The plans folder followed by the braced, lower-case id and ".zun".
    static QString path(const QUuid& id);
    // The plan as the plan model reads the file; null, with an error log line and nothing on the
    // console, when the file cannot be opened or parsed or holds no plan.
    static QSharedPointer<ZUN::Info::Plan::Base> load(const QUuid& id);
};
