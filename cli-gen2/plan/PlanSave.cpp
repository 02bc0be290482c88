/*
 * Builds the classic plan update command and reads its answer. create() either returns a command
 * ready to be sent or throws a QString; failureOf() later turns the reply into one text, where
 * empty means success.
 */
#include "cli-gen2/plan/PlanSave.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/product/UserProfiles.h"

#include <QJsonObject>

namespace ZUN::CLI::PlanSave {

namespace Format = ZUN::Common::Communication::Commands::Format;
using ZUN::Common::Communication::ICommand;

ICommand* create(const QString& planXml, const QString& planId, const QString& noCommandText) {
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ICommand* command = ServiceCall::classic(Format::Plan::Update::Name, &refusal);
    // A missing manager is tested first because it has its own text; a command that is null for
    // another reason is reported with the caller's text.
    if (refusal == ServiceCall::Refusal::NoManager)
        throw QObject::tr("Communication manager is 0x00");
    if (!command) {
        KOR::KorDebug("").output() << noCommandText;
        // The reason is already on the console, so the empty text only stops the caller.
        throw QString();
    }
    namespace Key = Format::Plan::Update::Request;
    const QJsonObject params{
        {Key::Profile, ZUN::INFO::UserProfiles::currentName()}, {Key::XML, planXml}, {Key::ID, planId}};
    ServiceCall::setParams(command, params);
    return command;
}

QString failureOf(QObject* sender) {
    const ICommand* command = ServiceCall::takeReply<ICommand>(sender);
    if (!command)
        return QObject::tr("Local command reply format error");
    QJsonObject data;
    QString failure;
    // Only success or failure counts here; the data that comes with the answer is dropped.
    if (ServiceCall::readAnswer(command, &data, &failure))
        return QString();
    // The service always says why; an empty reason still must not read as a success.
    return failure.isEmpty() ? QObject::tr("Local command reply format error") : failure;
}

} // namespace ZUN::CLI::PlanSave
