/*
 * Runs the command line on a StandaloneCommandGroup and passes the outcomes it signals to the
 * slots of Application.
 */
#include "cli-gen2/ApplicationStandalone.h"

#include "cli-gen2/StandaloneCommandGroup.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

ApplicationStandalone::ApplicationStandalone(const QStringList& arguments, QObject* parent)
    : Application(arguments, parent) {
    // The group has no QObject parent because the shared pointer owns it.
    setRoot(QSharedPointer<CommandGroupBase>(new StandaloneCommandGroup(nullptr)));
    // Queued delivery lets process() return before a slot can end the run.
    connect(root().data(), &CommandBase::finished, this, &Application::onCommandFinished,
            Qt::QueuedConnection);
    connect(root().data(), &CommandBase::error, this, &Application::onCommandError, Qt::QueuedConnection);
    connect(root().data(), &CommandBase::refused, this, &Application::onCommandRefused, Qt::QueuedConnection);
}

void ApplicationStandalone::onStarted() {
    KOR::KorDebug("").output() << welcomeString();
    KOR::KorDebug("").output() << "\n";
    checkAndProcess();
}

} // namespace ZUN::CLI
