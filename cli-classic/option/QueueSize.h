#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The queue size of restores that wait for data in the Glacier storage class, 0 or more.
class QueueSize : public Option {
    Q_DECLARE_TR_FUNCTIONS(QueueSize)
public:
    QueueSize();

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand
