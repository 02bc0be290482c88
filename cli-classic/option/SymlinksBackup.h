#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// How backups treat symbolic links.
class SymlinksBackup : public Option {
    Q_DECLARE_TR_FUNCTIONS(SymlinksBackup)
public:
    using Option::Option;

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand
