#include "cli-gen2/Application.h"

#include "cli-gen2/AccountEditLookup.h"
#include "cli-gen2/GroupRegistry.h"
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

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>
#include <QTimer>

namespace ZUN::CLI {

using ZUN::Common::Communication::ChangeGate;

namespace {
// The pause before the command line runs, shortened for tests like every fixed wait.
constexpr int StartDelayMs = 100;

QString undecodableText(const CommandLineText::Undecodable& undecodable) {
    if (!undecodable.option.isEmpty())
        return QObject::tr("Value of option '%1' is not valid UTF-8 text.").arg(undecodable.option);
    return QObject::tr("Argument '%1' is not valid UTF-8 text.").arg(undecodable.word);
}
} // namespace

Application::Application(const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , m_arguments(arguments)
    , m_signalHandler(new UnixSignalHandler(nullptr)) {
    if (!m_arguments.isEmpty())
        m_arguments.removeFirst();
    connect(m_signalHandler, &UnixSignalHandler::sigInt, this,
            [this] { onInterrupted(ExitStatus::Interrupted); });
    connect(m_signalHandler, &UnixSignalHandler::sigTerm, this,
            [this] { onInterrupted(ExitStatus::Terminated); });
    connect(this, &Application::waitComplete, &m_loop, &QEventLoop::quit);
    ChangeGate::reset();
    Interruption::reset();
    ChangeGate::setCheckBeforeChange([this] { m_signalHandler->deliverPending(); });
    ChangeGate::setAfterAnswer([this] { applyHeldSignal(); });
}

Application::~Application() {
    ChangeGate::setCheckBeforeChange(nullptr);
    ChangeGate::setAfterAnswer(nullptr);
    delete m_signalHandler;
}

int Application::setupUnixSignalHandlers() {
    return StartUp::setupUnixSignalHandlers();
}

void Application::init() {
    setupUnixSignalHandlers();
    ZUN::Service::init_proxy();
    initDatabase();
    QThreadPool::globalInstance()->setMaxThreadCount(10);
    ServiceCall::registerAgent(ZUN::Common::Communication::AgentType::CliV2);
    initSsl();
}

void Application::initDatabase() {
    StartUp::initDatabase();
}

void Application::initSsl() {
    StartUp::initSslBeforeFirstConnection();
}

void Application::start() {
    QTimer::singleShot(Platform::scaledDelay(StartDelayMs), this, &Application::onStarted);
}

QString Application::welcomeString() const {
    return ZUN::Defines::Rebranding::instance()
               ->value(ZUN::Defines::RebrandingKeys::General::ProductName)
               .toString() +
           tr(" Command Line Interface started\n");
}

void Application::checkAndProcess() {
    // Interrupted during the start-up, before the event loop ran: that loop dropped the quit.
    if (m_state != RunState::Running) {
        emit finished();
        return;
    }
    // A word that is not UTF-8 text would reach the command as another word: the command line is
    // not understood, and nothing is asked or stored for it.
    const CommandLineText::Undecodable undecodable = CommandLineText::firstUndecodable();
    if (undecodable.position > 0) {
        KOR::KorDebug("").output() << undecodableText(undecodable) << "\nUnknown command.\n"
                                   << "\n";
        m_result = exitStatusOf(CommandBase::ProcessUnknownCommand);
        endRun(RunState::Over);
        return;
    }
    if (m_arguments.isEmpty() || (m_arguments.size() == 1 && m_arguments.constFirst() == CommandBase::Help)) {
        m_root->subitemsHelp(m_root);
        KOR::KorDebug("").output() << tr("To see the help info about any command input:\n")
                                   << tr("zunV2 <command> -h(--help)");
        KOR::KorDebug("").output() << "\n";
        endRun(RunState::Over);
        return;
    }
    if (AccountEditLookup::applies(m_arguments)) {
        if (!findAccountType()) {
            KOR::KorDebug("").output() << tr("Account list is empty\n");
            KOR::KorDebug("").output() << "\n";
            m_result = ExitStatus::Failure;
            endRun(RunState::Over);
            return;
        }
        if (m_state != RunState::Running)
            return;
    }
    const int code = m_root->process(m_arguments);
    KOR::KorDebug("ZUN").info().nospace() << "Command: " << m_root->logInfo();
    // An error the command reported before it returned is still queued for this object; it is the
    // run's first outcome, so it is delivered before the returned code can end the run.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (code == CommandBase::ProcessStarted || m_state != RunState::Running)
        return;
    if (code == CommandBase::ProcessUnknownCommand)
        KOR::KorDebug("").output() << "\nUnknown command.\n";
    KOR::KorDebug("").output() << "\n";
    m_result = exitStatusOf(code);
    endRun(RunState::Over);
}

int Application::exitStatusOf(int processResult) {
    switch (processResult) {
    case CommandBase::ProcessDone:
    case CommandBase::ProcessHelpShown:
        return ExitStatus::Success;
    case CommandBase::ProcessUnknownCommand:
    case CommandBase::ProcessInvalidOptions:
        return ExitStatus::UsageError;
    default:
        return ExitStatus::Failure;
    }
}

bool Application::findAccountType() {
    const bool sent = GroupRegistry::listAccounts(this, [this](const QJsonArray& accounts) {
        if (AccountEditLookup::insertTypeWords(m_arguments, accounts) == AccountEditLookup::CanNotFindAccount)
            KOR::KorDebug("").output() << tr("Can not find account.\n");
        emit waitComplete();
    });
    if (!sent)
        return false;
    m_loop.exec();
    return true;
}

void Application::onCommandFinished(ZUN::CLI::CommandBase::ShowSuccess showSuccess) {
    if (m_state != RunState::Running)
        return;
    m_result = ExitStatus::Success;
    if (showSuccess == CommandBase::ShowSuccessYes)
        KOR::KorDebug("").output() << tr("\nSuccess.\n");
    endRun(RunState::Over);
}

void Application::onCommandError(const QString& message) {
    failRun(message, ExitStatus::Failure);
}

void Application::onCommandRefused(const QString& message) {
    failRun(message, ExitStatus::UsageError);
}

// Further errors of a failed run still print their line; the first one keeps its status.
void Application::failRun(const QString& message, int status) {
    if (m_state == RunState::Over)
        return;
    if (m_state == RunState::Running)
        m_result = status;
    KOR::KorDebug("").output() << message << "\n" << Qt::flush;
    endRun(RunState::Failed);
}

// A run that already has its outcome keeps it. While a change is with the service, or once one was
// carried out, the signal waits for the outcome, which then gives the status; otherwise the signal
// is the outcome, and nothing was changed.
void Application::onInterrupted(int status) {
    if (m_state == RunState::Running && ChangeGate::holdsSignals()) {
        if (m_heldSignal == 0)
            m_heldSignal = status;
        return;
    }
    if (m_state == RunState::Running) {
        m_result = status;
        if (!m_answerBeforeSignal)
            Interruption::end(status);
    }
    endRun(RunState::Over);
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

// No change is handed to the service after the run's outcome.
void Application::endRun(RunState next) {
    ChangeGate::close();
    m_state = next;
    CommandBase::markRunEnded();
    emit finished();
}

} // namespace ZUN::CLI
