#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The plan commands: create, edit, list, show, start, stop and delete backup and restore plans.
class PlanGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit PlanGroup(QObject* parent = nullptr);
};

} // namespace ZUN::CLI
