#pragma once

#include <QString>

namespace helper {

// Asks the service to synchronise the repository of the first account, in list order, whose
// display name or id is the text, waits for the answer and prints the outcome.
void syncronize_account(const QString& nameOrId);

} // namespace helper
