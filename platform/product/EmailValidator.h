#pragma once

#include <QString>

namespace ZUN::Common {

// Checks a list of notification addresses, separated by commas or semicolons with optional
// spaces. The states are those of QValidator: 0 invalid, 1 intermediate (an empty list), 2
// acceptable.
class EmailValidator {
public:
    enum State { Invalid = 0, Intermediate = 1, Acceptable = 2 };

    State validate(QString& text, const int& position) const;
};

} // namespace ZUN::Common
