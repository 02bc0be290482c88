/*
 * Sends one plan to the service as XML and waits for the answer. The work is in save, which builds
 * the request, checks the outcome in stages and prints the reason at the first failure; send only
 * adds the success line.
 */
#include "cli-classic/plan/PlanEditRequest.h"

#include "cli-classic/RunResult.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/Base.h"
#include "platform/product/UserProfiles.h"

#include <QJsonObject>
#include <QObject>
#include <QScopedPointer>

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;

// Gives false so that a caller can print, mark the run failed and leave in one statement.
bool fail(const QString& text) {
    KOR::KorDebug(QString()).output() << text;
    Cli::RunResult::markFailed();
    return false;
}
} // namespace

bool PlanEditRequest::send(const ZUN::Info::Plan::Base& plan, const Texts& texts) {
    if (!save(plan, texts))
        return false;
    KOR::KorDebug(QString()).output() << "\n" << QObject::tr("Success") << "\n";
    return true;
}

bool PlanEditRequest::save(const ZUN::Info::Plan::Base& plan, const Texts& texts) {
    namespace ServiceCall = ZUN::CLI::ServiceCall;
    // Taken before a command exists, so a plan that yields no XML ends here without a call to the
    // service.
    const QString xml = plan.toXml();
    if (xml.isEmpty())
        return fail(QStringLiteral("Fail\n"));
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    // Every return path releases the command through deleteLater, which leaves its destruction to
    // the event loop. When there is no command, refusal selects which of the caller's texts is
    // printed.
    QScopedPointer<ServiceCall::Classic, QScopedPointerDeleteLater> command(
        ServiceCall::classic(Format::Plan::Update::Name, &refusal));
    if (!command)
        return fail(texts.textFor(refusal));

    namespace Request = Format::Plan::Update::Request;
    QJsonObject params;
    params.insert(Request::Profile, ZUN::INFO::UserProfiles::currentName());
    params.insert(Request::XML, xml);
    params.insert(Request::ID, plan.id().toString());
    ServiceCall::setParams(command.data(), params);
    // The command's own time-out ends the wait; the bound only keeps a service that never answers
    // from holding the run.
    ServiceCall::wait(command.data());

    // The call itself is judged before its content: the service's own error text is read only from
    // a command that completed and brought a JSON object.
    if (command->isError() || !command->isComplite() || !command->reply().isObject())
        return fail(QObject::tr("Local command reply format error\nFail\n"));
    if (command->isReplyError())
        return fail(command->replyErrorString() + QStringLiteral("\n"));
    return true;
}
