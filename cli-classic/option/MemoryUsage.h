#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The memory that multi-threaded operations may use, in bytes.
class MemoryUsage : public Option {
    Q_DECLARE_TR_FUNCTIONS(MemoryUsage)
public:
    MemoryUsage();

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand
