#include "cli-classic/Application.h"

#include "cli-classic/CommandTable.h"
#include "cli-classic/Output.h"
#include "cli-classic/Outputs.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/Settings.h"
#include "common/CommandLineText.h"
#include "common/ExitStatus.h"
#include "common/Interruption.h"
#include "common/ServiceCall.h"
#include "common/StartUp.h"
#include "common/UnixSignalHandler.h"
#include "definitions/Branding.h"
#include "platform/communication/ChangeGate.h"
#include "platform/communication/Manager.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"
#include "platform/network/ApplicationProxy.h"

#include <QThreadPool>
#include <QTimer>

namespace Cli {

using ZUN::Common::Communication::ChangeGate;

namespace {
// The pause before the command runs, shortened for tests like every fixed wait.
constexpr int StartDelayMs = 100;

bool consoleAllowed() {
    return ZUN::Defines::Rebranding::instance()->value(ZUN::Defines::RebrandingKeys::GUI::Enabled).toBool();
}

QString undecodableText(const ZUN::CLI::CommandLineText::Undecodable& undecodable) {
    if (!undecodable.option.isEmpty())
        return QObject::tr("Value of option %1 is not valid UTF-8 text\n").arg(undecodable.option);
    return QObject::tr("Argument %1 is not valid UTF-8 text\n").arg(undecodable.word);
}
} // namespace

QString welcome_string() {
    return ZUN::Defines::Rebranding::instance()
               ->value(ZUN::Defines::RebrandingKeys::General::ProductName)
               .toString() +
           QObject::tr(" Command Line Interface started\n");
}

Application::Application(const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , m_arguments(arguments)
    , m_signalHandler(new UnixSignalHandler(nullptr)) {
    if (!m_arguments.isEmpty())
        m_arguments.removeFirst();
    connect(m_signalHandler, &UnixSignalHandler::sigInt, this,
            [this] { onInterrupted(ZUN::CLI::ExitStatus::Interrupted); });
    connect(m_signalHandler, &UnixSignalHandler::sigTerm, this,
            [this] { onInterrupted(ZUN::CLI::ExitStatus::Terminated); });
    ChangeGate::reset();
    ZUN::CLI::Interruption::reset();
    ChangeGate::setCheckBeforeChange([this] { m_signalHandler->deliverPending(); });
    ChangeGate::setAfterAnswer([this] { applyHeldSignal(); });
}

Application::~Application() {
    ChangeGate::setCheckBeforeChange(nullptr);
    ChangeGate::setAfterAnswer(nullptr);
    delete m_signalHandler;
}

void Application::init() {
    ZUN::CLI::StartUp::setupUnixSignalHandlers();
    ZUN::CLI::StartUp::initLogManager(QStringLiteral("CommandLine"));
    ZUN::Service::init_proxy();
    ZUN::CLI::StartUp::initDatabase();
    QThreadPool::globalInstance()->setMaxThreadCount(10);
    ZUN::CLI::ServiceCall::registerAgent(ZUN::Common::Communication::AgentType::ClassicCli);
    ZUN::CLI::StartUp::initSslBeforeFirstConnection();
}

void Application::start() {
    QTimer::singleShot(Platform::scaledDelay(StartDelayMs), this, &Application::onStarted);
}

int Application::result() const {
    if (m_interrupted != 0)
        return m_interrupted;
    if (m_unknownCommand)
        return ZUN::CLI::ExitStatus::Classic::UnknownCommand;
    if (RunResult::failed())
        return ZUN::CLI::ExitStatus::Classic::Failure;
    return ZUN::CLI::ExitStatus::Success;
}

void Application::onStarted() {
    Settings::setOutputType(m_arguments.contains(QStringLiteral("-json")) ? Settings::JsonOutput
                                                                          : Settings::TextOutput);
    QTextStream& console = KOR::KorDebug("").output();
    *Output::print() << welcome_string();
    const bool allowed = consoleAllowed();
    if (!allowed)
        console << "Warning! Command line interface has been disabled by provider.\n\n";
    if (m_arguments.isEmpty()) {
        *Output::print() << (allowed ? Outputs::common_help() : Outputs::tavLimitedHelp()) << "\n";
        Output::print()->flush();
        emit finished();
        return;
    }
    if (Settings::outputType() == Settings::JsonOutput)
        console << "Content-Type: application/json; charset=UTF-8\n\n";
    // A word that is not UTF-8 text would reach the command as another word: the run is refused
    // before anything is asked or stored.
    const ZUN::CLI::CommandLineText::Undecodable undecodable = ZUN::CLI::CommandLineText::firstUndecodable();
    const QByteArray word = m_arguments.takeFirst().toLower().toUtf8();
    const _private::Handlers handlers = allowed ? _private::get_handlers() : _private::get_limited_handlers();
    const auto handler = handlers.constFind(word);
    if (undecodable.position > 0) {
        Output::printError() << undecodableText(undecodable);
    } else if (handler != handlers.constEnd()) {
        console.flush();
        handler.value()(m_arguments);
    } else {
        *Output::print() << "Error: wrong parameter " << QString::fromUtf8(word) << "\n";
        m_unknownCommand = true;
    }
    *Output::print() << "\n";
    Output::print()->flush();
    console.flush();
    emit finished();
}

// The first signal that ends the run decides the status; the command's waits end with the event
// loops, and no change is handed to the service after it. While a change is with the service, or
// once one was carried out, the signal is held: the command goes on to print its outcome, which
// gives the status.
void Application::onInterrupted(int status) {
    if (m_interrupted == 0 && ChangeGate::holdsSignals()) {
        if (m_heldSignal == 0)
            m_heldSignal = status;
        return;
    }
    if (m_interrupted == 0) {
        m_interrupted = status;
        if (!m_answerBeforeSignal)
            ZUN::CLI::Interruption::end(status);
    }
    ChangeGate::close();
    emit finished();
}

// A held signal ends the run once the service has left its change undone: nothing was changed.
void Application::applyHeldSignal() {
    if (m_heldSignal == 0 || ChangeGate::holdsSignals())
        return;
    const int status = m_heldSignal;
    m_heldSignal = 0;
    // The answer came: it is reported as usual, and only then does the run end with the signal.
    m_answerBeforeSignal = true;
    onInterrupted(status);
}

} // namespace Cli
