#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The addresses the service sends its notification mails to, and the user name with them. Both
// are set together; a new list is confirmed through the vendor's e-mail service first.
class NotificationOption : public Option {
    Q_DECLARE_TR_FUNCTIONS(NotificationOption)
public:
    using Option::Option;

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand
