#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The ports of the service's web interface and whether its http and https connections are on.
class WebAccess : public Option {
    Q_DECLARE_TR_FUNCTIONS(WebAccess)
public:
    using Option::Option;

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    // The message, then "Fail"; the run is failed.
    static void fail(const QString& text);
};

} // namespace ParseCommand
