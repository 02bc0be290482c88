#pragma once

#include "platform/communication/V2Command.h"

#include <QUuid>

namespace ZUN::Common::Communication::V2 {

// Which Response record the answer to each command id is read into: the record of its row in the
// request table, or one added. The mapping belongs to the library, so that a service back end only
// ever answers with JSON.
class ResponseRecords {
public:
    // Null for a command id the library has no record for.
    static Command::ResponseMaker makerFor(const QUuid& commandId);
    // Adds a command the library does not list itself (a probe of a test, for instance).
    static void add(const QUuid& commandId, Command::ResponseMaker maker);
};

} // namespace ZUN::Common::Communication::V2
