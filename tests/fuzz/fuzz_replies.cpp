// The service's answers and notifications as the programs read them: every response record, the
// records inside them, and the notification parser with the update progress that follows it.
#include "FuzzSupport.h"

#include "common/SoftwareUpdater.h"
#include "platform/communication/Notification.h"
#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/Plan.h"
#include "platform/communication/v2/Tav.h"
#include "platform/plan/PlanObject.h"
#include "platform/storage/Bunch.h"
#include "platform/storage/Connection.h"
#include "platform/storage/ContentObject.h"
#include "platform/storage/Generation.h"
#include "platform/storage/RestorePoint.h"
#include "platform/storage/RestorePointPath.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace V2 = ZUN::Common::Communication::V2;
namespace Storage = ZUN::Info::Storage;
namespace Repository = ZUN::Info::Repository;
using ZUN::Common::Communication::Notification::IParser;
using ZUN::Common::Communication::Notification::ParserFactory;

namespace {

// Reads one object as each record type in turn, whether or not it has that type's fields, and
// writes most of them back. Nothing is compared, so a problem shows as a crash, a hang or a
// sanitizer report.
void readRecords(const QJsonObject& object) {
    V2::GetConnection::Response connections;
    connections.fromJson(object);
    connections.toJson();
    V2::GetConnectionById::Response connection;
    connection.fromJson(object);
    V2::Plan::GetPlanList::Response plans;
    // The list is walked just when the reader accepts the object; the other readers' results are
    // ignored.
    if (plans.fromJson(object)) {
        for (const auto& plan : plans.planList())
            plan->toJson();
    }
    V2::Tav::SendLog::Response sendLog;
    sendLog.fromJson(object);

    ZUN::Info::Plan::PlanObject::fromJson(object).toJson();
    Storage::Connection::fromJson(object).toJson();
    Repository::Bunch::fromJson(object).toJson();
    Repository::ContentObject::fromJson(object).toJson();
    Repository::Generation::fromJson(object).toJson();
    Repository::RestorePoint::fromJson(object).toJson();
    Repository::RestorePointPath::fromJson(object).toJson();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::prepare(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(Fuzz::bytes(data, size));
    // Bytes that are not valid JSON give a null document and stop here; "{}" is not null and goes
    // on.
    if (document.isNull())
        return 0;

    if (document.isObject()) {
        const QJsonObject object = document.object();
        // The object itself is read first, then its direct members: for {"a":{"b":{}}} that is the
        // whole and "a", but not "b".
        readRecords(object);
        // A list of records arrives under each record's own key, too.
        for (const QJsonValue& value : object)
            if (value.isObject())
                readRecords(value.toObject());
    } else {
        // A document that is not an object is an array here; elements that are not objects are
        // skipped.
        for (const QJsonValue& value : document.array())
            if (value.isObject())
                readRecords(value.toObject());
    }

    // The factory may return null, so the parser is checked before use. Its answers are dropped,
    // as the calls are made just to run the parsing.
    const std::unique_ptr<IParser> parser(ParserFactory::instance()->create(document));
    if (parser) {
        parser->type();
        parser->message();
    }
    // Made anew for each input, so progress held in the object cannot carry over and a crash can
    // be repeated from its own input. It gets the document even when no parser was made.
    ZUN::CLI::SoftwareUpdater updater(nullptr);
    updater.onNotification(document);
    return 0;
}
