#include "cli-classic/Interprocess.h"

#include "cli-classic/RunResult.h"
#include "common/LogsHelpers.h"
#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/PlanListAnswer.h"
#include "platform/core/ControlText.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanResult.h"
#include "platform/product/UserProfiles.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QScopedPointer>

#include <functional>

namespace {

namespace Format = ZUN::Common::Communication::Commands::Format;
namespace Info = Format::Plan::DataType::Info;
using ZUN::Common::Communication::ICommand;
using ZUN::Common::Communication::PlanListAnswer;
namespace ServiceCall = ZUN::CLI::ServiceCall;

QString tr(const char* text) {
    return QCoreApplication::translate("interprocess", text);
}

QJsonObject withProfile(QJsonObject params = QJsonObject()) {
    params.insert(Format::Plan::GetList::Request::Profile, ZUN::INFO::UserProfiles::currentName());
    return params;
}

const QString NoManager = QStringLiteral("Commnunication manager is 0x00");
const QString NotRegistered = QStringLiteral("Commnunication command don't registrate");

// The run ended while a request waited for its answer (an interrupt): no answer came, so the
// operation stops without reporting one.
struct RunEnding {};

// Sends the command and waits for its first signal; `handler`, when given, runs before the wait
// ends; a service that never answers cannot hold the run, the wait ends at the seam's bound.
// Throws RunEnding when the run ended the wait.
void execAndWait(ICommand* command, const std::function<void()>& handler = {}) {
    QObject duringWait;
    if (handler) {
        QObject::connect(command, &ICommand::complite, &duringWait, handler);
        QObject::connect(command, &ICommand::error, &duringWait, handler);
        QObject::connect(command, &ICommand::timeout, &duringWait, handler);
    }
    if (!ServiceCall::wait(command))
        throw RunEnding();
}

bool usable(const ICommand* command) {
    return !command->isError() && command->isComplite() && command->reply().isObject();
}

// Throws the reason a reply cannot be used.
QJsonObject checkedData(const ICommand* command) {
    QJsonObject data;
    QString failure;
    if (!ServiceCall::readAnswer(command, &data, &failure))
        throw failure;
    return data;
}

// The lines of each plan, written to the stream a plan at a time: a list of thousands of plans is
// never held whole as text (the stream passes its text on every few thousand characters).
void writePlanList(QTextStream& stream, const PlanListAnswer& plans) {
    const QString running = tr("Running");
    const QString stopped = tr("Stopped");
    QString text;
    for (int i = 0; i < plans.size(); ++i) {
        const QString id = plans.id(i);
        text.resize(0);
        text += QLatin1String("\n");
        text += QString::number(i + 1);
        text += QLatin1String(". Name: '");
        text += KOR::ControlText::visible(plans.name(i));
        text += QLatin1String("'\n    Id: ");
        text += id.midRef(1, 36);
        text += QLatin1String("\n    Type: ");
        text += ZUN::CLI::LogsHelpers::getPlanType(plans.type(i), plans.subtype(i));
        text += QLatin1String("\n    State: ");
        text += plans.status(i) == 1 ? running : stopped;
        text += QLatin1String("\n    Last result: ");
        text += ZUN::Info::Plan::PlanResult(plans.lastRunStatus(i)).displayName();
        stream << text;
    }
}

QString planListJson(const PlanListAnswer& plans) {
    QJsonArray list;
    for (int i = 0; i < plans.size(); ++i) {
        const QString id = plans.id(i);
        list.append(QJsonObject{
            {QStringLiteral("ID"), id.mid(1, id.size() - 2)},
            {QStringLiteral("Name"), plans.name(i)},
            {QStringLiteral("Result"), ZUN::Info::Plan::PlanResult(plans.lastRunStatus(i)).toString()}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("Plans"), list}}).toJson(QJsonDocument::Compact));
}

// The plan list of the answer: its rows as the service handed them over, else read from its JSON.
// Throws the reason a reply cannot be used.
PlanListAnswer planListOf(const ICommand* command) {
    const QSharedPointer<const PlanListAnswer> rows = command->answer<PlanListAnswer>();
    if (rows && command->isComplite() && !command->isReplyError())
        return *rows;
    return PlanListAnswer(checkedData(command).value(Format::Plan::GetList::Reply::Key).toArray());
}

} // namespace

namespace interprocess {

void show_states(int view) {
    ICommand* command = nullptr;
    try {
        command = ServiceCall::classic(Format::Plan::GetList::Name,
                                       ServiceCall::Unavailable{NoManager, NotRegistered});
        ServiceCall::setParams(command, withProfile());
        command->setTakesRecord(true);
        execAndWait(command, [command, view] { get_list_result(command, view); });
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        Cli::RunResult::markFailed();
    } catch (const RunEnding&) {
        // Nothing was answered, so the reply slot that frees the command never ran; the
        // application ends the run with the interrupt's status.
        command->deleteLater();
    }
}

void run_plan(const QString& nameOrId, bool forceFull) {
    sendRun(nameOrId, 0, forceFull);
}

void stop_plan(const QString& nameOrId) {
    sendRun(nameOrId, 1, false);
}

} // namespace interprocess

void get_list_result(ICommand* command, int view) {
    // A command signals once; a second call finds it already released.
    if (!command || command->property("handled").toBool())
        return;
    command->setProperty("handled", true);
    try {
        const PlanListAnswer plans = planListOf(command);
        QTextStream& console = KOR::KorDebug("").output();
        if (view != interprocess::TextView)
            console << planListJson(plans) << "\n";
        else
            writePlanList(console << tr("Existing plans list:"), plans);
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << "Error on get list from local management";
        KOR::KorDebug("ZUN").warning() << failure;
        Cli::RunResult::markFailed();
    }
    command->deleteLater();
}

namespace {

// get_plan_uid, but a run that ends while it waits throws RunEnding.
QString planUid(const QString& nameOrId) {
    KOR::KorDebug("ZUN").debug() << "QString get_plan_uid(QString)";
    try {
        if (!ServiceCall::reachable())
            throw NoManager;
        int failures = 0;
        for (;;) {
            ICommand* command = ServiceCall::classic(Format::Plan::GetList::Name);
            if (!command) {
                KOR::KorDebug("ZUN").debug() << "Command null";
                throw NotRegistered;
            }
            QScopedPointer<ICommand, QScopedPointerDeleteLater> owner(command);
            ServiceCall::setParams(command, withProfile());
            execAndWait(command);
            KOR::KorDebug("ZUN").debug() << "Command execed";
            if (!usable(command)) {
                KOR::KorDebug("ZUN").debug() << "Error on exec, Complite" << command->isComplite()
                                             << " is error " << command->isError();
                if (++failures > 5)
                    throw QStringLiteral("Local command reply format error");
                KOR::KorDebug("ZUN").debug() << " Retry > 5";
                QTextStream& console = KOR::KorDebug("").output();
                console << "Can't connect to LocalManagement, retry in " << 2 * failures << " Secs\n";
                console.flush();
                SHARED::functions::handle_event_loop(2000 * failures);
                continue;
            }
            KOR::KorDebug("ZUN").debug() << "Command finished";
            const QJsonArray plans = checkedData(command).value(Format::Plan::GetList::Reply::Key).toArray();
            for (const QJsonValue& value : plans) {
                const QJsonObject plan = value.toObject();
                if (plan.value(Info::Name).toString() == nameOrId)
                    return plan.value(Info::ID).toString();
                if (plan.value(Info::ID).toString() == nameOrId)
                    return nameOrId;
            }
            return QString();
        }
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        KOR::KorDebug("").output() << "Error on get plan uid";
        return QString();
    }
}

} // namespace

QString get_plan_uid(const QString& nameOrId) {
    try {
        return planUid(nameOrId);
    } catch (const RunEnding&) {
        return QString();
    }
}

void sendRun(const QString& nameOrId, int mode, bool forceFull) {
    try {
        if (!ServiceCall::reachable())
            throw NoManager;
        const QString id = planUid(nameOrId);
        if (id.isEmpty()) {
            KOR::KorDebug("ZUN").error() << "Wrong plan name specified!";
            KOR::KorDebug("").output() << "Wrong plan name specified!";
            Cli::RunResult::markFailed();
            return;
        }
        QJsonObject params = withProfile({{Format::Plan::ExecuteStart::Request::ID, id}});
        if (mode == 0 && forceFull)
            params.insert(Format::Plan::ExecuteStart::Request::ForceFull, true);
        ICommand* command = ServiceCall::classic(mode == 1 ? Format::Plan::ExecuteStop::Name
                                                           : Format::Plan::ExecuteStart::Name,
                                                 ServiceCall::Unavailable{NoManager, NotRegistered});
        QScopedPointer<ICommand, QScopedPointerDeleteLater> owner(command);
        ServiceCall::setParams(command, params);
        execAndWait(command);
        checkedData(command);
        KOR::KorDebug("").output() << "Success\n";
    } catch (const QString& failure) {
        // A start or stop that did not happen is shown, not only logged: on the console alone,
        // as every outcome of the facade.
        KOR::KorDebug("ZUN").warning() << failure;
        KOR::KorDebug("").output() << failure << "\n";
        Cli::RunResult::markFailed();
    } catch (const RunEnding&) {
        // Nothing was answered; the application ends the run with the interrupt's status.
    }
}
