#pragma once

#include <QString>

namespace ZUN::INFO {

// The user profiles of the product. A profile is the account the program runs as.
class UserProfiles {
public:
    // The login name of the user this process runs as (its effective user), not the USER variable.
    static QString currentName();
};

} // namespace ZUN::INFO
