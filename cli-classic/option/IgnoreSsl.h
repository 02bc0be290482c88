#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// Whether connections accept servers whose certificates are not trusted.
class IgnoreSsl : public Option {
    Q_DECLARE_TR_FUNCTIONS(IgnoreSsl)
public:
    IgnoreSsl();

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand
