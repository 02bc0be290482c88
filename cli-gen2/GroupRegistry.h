#pragma once

#include <QJsonArray>
#include <QObject>

#include <functional>

namespace ZUN::CLI {

class CommandGroupBase;

// Where the framework meets the command groups: the one file that knows them. The roots of the
// two modes register the groups here and the application asks here for what a run needs of a
// group before it dispatches; the rest of the framework names no group.
namespace GroupRegistry {

// Registers the plan, account, feedback, storage and config groups under the root, pending. The
// account commands offer the cloud storage types only when they are allowed.
void addGroups(CommandGroupBase& root, bool cloudAllowed);

// Asks the service for every storage account; `done` gets them once the answer came (none after a
// failure, whose reason is on the console by then). False, with nothing printed and `done` never
// called, when the request cannot be sent. The request goes with `owner`.
bool listAccounts(QObject* owner, std::function<void(const QJsonArray&)> done);

} // namespace GroupRegistry

} // namespace ZUN::CLI
