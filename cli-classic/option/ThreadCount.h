#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The number of threads of a backup or restore, 1 to 100.
class ThreadCount : public Option {
    Q_DECLARE_TR_FUNCTIONS(ThreadCount)
public:
    ThreadCount();

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand
