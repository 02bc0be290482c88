#include "cli-classic/plan/PlanEditRequest.h"

#include "cli-classic/RunResult.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/ICommand.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/Base.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QObject>
#include <QScopedPointer>
#include <QTimer>

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;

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
    using ZUN::Common::Communication::ICommand;
    using ZUN::Common::Communication::Manager;
    const QString xml = plan.toXml();
    if (xml.isEmpty())
        return fail(QStringLiteral("Fail\n"));
    if (Manager::instance().isNull())
        return fail(texts.noManager);
    QScopedPointer<ICommand, QScopedPointerDeleteLater> command(
        Manager::instance()->commandFactory(Format::Plan::Update::Name));
    if (!command)
        return fail(texts.notRegistered);

    namespace Request = Format::Plan::Update::Request;
    QJsonObject params;
    params.insert(Request::Profile, qEnvironmentVariable("USER"));
    params.insert(Request::XML, xml);
    params.insert(Request::ID, plan.id().toString());
    QJsonObject document = command->request().object();
    document.insert(Format::Header::Params, params);
    command->setRequest(QJsonDocument(document));

    QEventLoop loop;
    QObject::connect(command.data(), &ICommand::complite, &loop, &QEventLoop::quit);
    QObject::connect(command.data(), &ICommand::error, &loop, &QEventLoop::quit);
    QObject::connect(command.data(), &ICommand::timeout, &loop, &QEventLoop::quit);
    // The command's own time-out ends the wait; the bound only keeps a service that never answers
    // from holding the run.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    command->exec();
    bound.start(TimeoutMs);
    loop.exec();

    if (command->isError() || !command->isComplite() || !command->reply().isObject())
        return fail(QObject::tr("Local command reply format error\nFail\n"));
    if (command->isReplyError())
        return fail(command->replyErrorString() + QStringLiteral("\n"));
    return true;
}
