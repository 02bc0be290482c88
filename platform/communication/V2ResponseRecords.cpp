/*
 * Chooses the answer maker for a command id, looking first among makers added at run time and then
 * in the request table.
 */
#include "platform/communication/V2ResponseRecords.h"

#include "platform/communication/V2RequestTable.h"

#include <QHash>

namespace ZUN::Common::Communication::V2 {

namespace {

QHash<QUuid, Command::ResponseMaker>& added() {
    static QHash<QUuid, Command::ResponseMaker> makers;
    return makers;
}

} // namespace

Command::ResponseMaker ResponseRecords::makerFor(const QUuid& commandId) {
    // An added maker overrides the table's row; one added as null counts as absent.
    if (const Command::ResponseMaker maker = added().value(commandId, nullptr))
        return maker;
    const RequestRow* row = requestOf(commandId);
    return row == nullptr ? nullptr : row->response;
}

void ResponseRecords::add(const QUuid& commandId, Command::ResponseMaker maker) {
    // Adding the same id again replaces its earlier maker.
    added().insert(commandId, maker);
}

} // namespace ZUN::Common::Communication::V2
