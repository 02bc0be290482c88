/*
 * Sends a changed plan as an update command through the communication manager and waits for the
 * outcome. Each failure on the way prints a message and marks the run failed before send returns
 * false, so a caller need not report it again.
 */
#include "cli-classic/plan/PlanUpdate.h"

#include "cli-classic/RunResult.h"
#include "common/BlockingRequest.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/Base.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace ParseCommand::PlanUpdate {

namespace {

namespace Format = ZUN::Common::Communication::Commands::Format;

QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}

// Returns false in every case, so that send can report and leave in one statement.
bool fail(const QString& text) {
    KOR::KorDebug("").output() << text;
    Cli::RunResult::markFailed();
    return false;
}

} // namespace

bool send(const ZUN::Info::Plan::Base& plan) {
    using ZUN::Common::Communication::ICommand;
    using ZUN::Common::Communication::Manager;
    namespace Request = Format::Plan::Update::Request;
    // Serialised first, so a plan that yields no XML stops here before a command is created.
    const QString xml = plan.toXml();
    if (xml.isEmpty())
        return fail(QStringLiteral("Fail\n"));
    if (Manager::instance().isNull())
        return fail(QStringLiteral("Commnunication manager is 0x00\n"));
    ICommand* command = Manager::instance()->commandFactory(Format::Plan::Update::Name);
    if (!command)
        return fail(tr("Commnunication command don't registrate\nFail\n"));
    // Extends the request the command already carries, so its other fields survive; only the
    // Params entry is set.
    QJsonObject request = command->request().object();
    request.insert(Format::Header::Params, QJsonObject{{Request::Profile, qEnvironmentVariable("USER")},
                                                       {Request::XML, xml},
                                                       {Request::ID, plan.id().toString()}});
    command->setRequest(QJsonDocument(request));
    QJsonObject data;
    QString failure;
    if (ZUN::CLI::BlockingRequest::send(command, &data, &failure))
        return true;
    // A well-formed refusal is the service's own word; anything else is no usable answer.
    const bool refused = !command->isError() && command->isComplite() && command->reply().isObject() &&
                         command->isReplyError();
    // The failure text is shown only for a refusal.
    return fail(refused ? failure + QStringLiteral("\n") : tr("Local command reply format error\nFail\n"));
}

} // namespace ParseCommand::PlanUpdate
