#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// One account edit command per storage type that the mode offers.
class EditAccountGroup : public CommandGroupBase {
    Q_OBJECT
public:
    // The storage types are those of the table's rows, which outlive the group.
    EditAccountGroup(QObject* parent, bool cloudAllowed,
                     const KOR::Cloud::ProviderTable& table = KOR::Cloud::Providers);
    static HelpLine helpLine();
};

} // namespace ZUN::CLI
