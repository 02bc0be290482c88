#pragma once

#include "cli-classic/option/BandwithOption.h"

namespace ParseCommand {

// The bandwidth limit of backups to local storages, with the rules of the cloud one.
class BandwithOptionLocal : public BandwithOption {
    Q_DECLARE_TR_FUNCTIONS(BandwithOptionLocal)
public:
    BandwithOptionLocal();
};

} // namespace ParseCommand
