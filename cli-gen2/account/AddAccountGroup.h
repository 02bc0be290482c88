#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// One account add command per storage type that the mode offers.
class AddAccountGroup : public CommandGroupBase {
    Q_OBJECT
public:
    AddAccountGroup(QObject* parent, bool cloudAllowed);
    static HelpLine helpLine();
};

} // namespace ZUN::CLI
