#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// One account edit command per storage type that the mode offers.
class EditAccountGroup : public CommandGroupBase {
    Q_OBJECT
public:
    EditAccountGroup(QObject* parent, bool cloudAllowed);
    static HelpLine helpLine();
};

} // namespace ZUN::CLI
