// The service's state file (service/state.json) as any earlier run, a crash or a hand may have
// left it: every reading command answers from it, and finishes runs whose time is up.
#include "FuzzSupport.h"

#include "definitions/ClassicCommands.h"
#include "definitions/CommandIds.h"
#include "platform/communication/V2ResponseRecords.h"
#include "platform/defines/AppPath.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"

#include <QFile>

#include <typeinfo>

namespace V2 = ZUN::Common::Communication::V2;
namespace Format = ZUN::Common::Communication::Commands::Format;

namespace {

QString g_statePath;

void ask(const QUuid& id) {
    Platform::Service& service = Platform::Service::instance();
    const Platform::Outcome outcome = service.secondGeneration(id, QJsonObject());
    if (outcome.kind != Platform::Outcome::Reply || outcome.status != 2)
        return;
    const V2::Command::ResponseMaker make = V2::ResponseRecords::makerFor(id);
    const auto response = make ? make() : nullptr;
    if (!response)
        return;
    // An answer handed over as the record itself must be the record the command reads.
    const V2::Command::Response& read = *response;
    bool taken = false;
    if (outcome.record) {
        const V2::Command::Response& handed = *outcome.record;
        taken = typeid(handed) == typeid(read);
    } else {
        taken = response->fromJson(outcome.reply);
    }
    if (!taken)
        Fuzz::fail("the service answers with a record its own reader refuses");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // One stored plan, so the records of the state have a plan to belong to.
    Fuzz::copyFixture(QStringLiteral("demo-plans"), Fuzz::prepare(argc, argv));
    g_statePath = ZUN::Defines::AppPath::to().service() + QStringLiteral("/state.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QFile file(g_statePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(Fuzz::bytes(data, size)) != qint64(size))
        Fuzz::fail("cannot write the state");
    file.close();

    Platform::Service& service = Platform::Service::instance();
    QJsonObject state;
    service.state().read(&state);
    try {
        Platform::Service::instance().parts().plans().list();
        Platform::Service::instance().parts().plans().infoList(true);
    } catch (const Platform::ServiceError&) {
        // A refusal with its reason is a sound answer to a state that does not read.
    }
    service.classic(Format::Plan::GetList::Name, QJsonObject());
    service.classic(Format::Storage::GetConnection::Name, QJsonObject());
    ask(V2::Plan::GetPlanList::CommandId);
    ask(V2::Plan::GetBackupPlanList::CommandId);
    ask(V2::Plan::GetRestorePlanList::CommandId);
    ask(V2::GetConnection::CommandId);
    return 0;
}
