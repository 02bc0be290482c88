#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The plan commands that list, show, start, stop and delete backup and restore plans. The help
// tree lists them by name, whatever the order in which they are registered.
class PlanGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit PlanGroup(QObject* parent = nullptr);
};

} // namespace ZUN::CLI
