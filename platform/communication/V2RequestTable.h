#pragma once

#include "platform/communication/V2Command.h"

#include <QUuid>

namespace ZUN::Common::Communication::V2 {

// What a request does to what a later command (or the user) sees.
enum class Effect { Reads, Changes };

// One row a second-generation request: the id the service tells it apart by, the Response record
// its answer is read into, and its effect. A new request is one row of the table
// (V2RequestTable.cpp): the check that no two requests share an id, the response records of the
// library and the changes that ChangeGate holds signals for are all taken from it.
struct RequestRow {
    QUuid id;
    Command::ResponseMaker response;
    Effect effect;
};

// The row of a request id; null for an id the table does not list.
const RequestRow* requestOf(const QUuid& id);

} // namespace ZUN::Common::Communication::V2
