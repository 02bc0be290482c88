#pragma once

#include <QJsonObject>
#include <QString>

namespace ZUN::Common::Communication {
class ICommand;
}

namespace ZUN::CLI {

// A classic service request that the caller waits for: sent, then answered in a nested event loop
// that ends with the command's first signal or, at the latest, after the bound, so that a service
// which never answers cannot hold a run forever.
class BlockingRequest {
public:
    static constexpr int TimeoutMs = 60000;

    // Starts the command (its parameters already set) and runs a nested event loop until the
    // command's first signal or the bound; slots the caller connected before run first. False when
    // neither ended the wait but the end of the run did: an interrupt quits every event loop of the
    // thread, and a loop started after that does not run. No answer came then, so there is none
    // to report, not even a malformed one.
    static bool wait(ZUN::Common::Communication::ICommand* command, int timeoutMs = TimeoutMs);

    // Sends the command (its parameters already set) and waits. True with the reply's "data" when
    // the service answered with success; false with the reply's error text, or with "Local command
    // reply format error" when no usable reply came in time. The command is freed later.
    static bool send(ZUN::Common::Communication::ICommand* command, QJsonObject* data, QString* error,
                     int timeoutMs = TimeoutMs);
};

} // namespace ZUN::CLI
