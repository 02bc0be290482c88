#include "cli-gen2/plan/PlanSave.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"

#include <QJsonObject>
#include <QProcessEnvironment>

namespace ZUN::CLI::PlanSave {

namespace Format = ZUN::Common::Communication::Commands::Format;
using ZUN::Common::Communication::ICommand;
using ZUN::Common::Communication::Manager;

ICommand* create(const QString& planXml, const QString& planId, const QString& noCommandText) {
    if (Manager::instance().isNull())
        throw QObject::tr("Communication manager is 0x00");
    ICommand* command = Manager::instance()->commandFactory(Format::Plan::Update::Name);
    if (!command) {
        KOR::KorDebug("").output() << noCommandText;
        throw QString();
    }
    namespace Key = Format::Plan::Update::Request;
    const QJsonObject params{
        {Key::Profile, QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"))},
        {Key::XML, planXml},
        {Key::ID, planId}};
    QJsonObject request = command->request().object();
    request.insert(Format::Header::Params, params);
    command->setRequest(QJsonDocument(request));
    return command;
}

QString failureOf(QObject* sender) {
    auto* command = qobject_cast<ICommand*>(sender);
    if (!command)
        return QObject::tr("Local command reply format error");
    command->deleteLater();
    if (command->isError() || !command->isComplite() || command->reply().isNull() ||
        !command->reply().isObject())
        return QObject::tr("Local command reply format error");
    if (command->isReplyError()) {
        const QString text = command->replyErrorString();
        // The service always says why; an empty reason still must not read as a success.
        return text.isEmpty() ? QObject::tr("Local command reply format error") : text;
    }
    return QString();
}

} // namespace ZUN::CLI::PlanSave
