/*
 * Runs the command line on a TavCommandGroup and passes the outcomes it signals to the slots of
 * Application.
 */
#include "cli-gen2/ApplicationTav.h"

#include "cli-gen2/TavCommandGroup.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

ApplicationTav::ApplicationTav(const QStringList& arguments, QObject* parent)
    : Application(arguments, parent) {
    // The shared pointer owns the group, so it gets no QObject parent.
    setRoot(QSharedPointer<CommandGroupBase>(new TavCommandGroup(nullptr)));
    // Being queued, an outcome signalled inside process() reaches its slot only after the emitting
    // code has moved on.
    connect(root().data(), &CommandBase::finished, this, &Application::onCommandFinished,
            Qt::QueuedConnection);
    connect(root().data(), &CommandBase::error, this, &Application::onCommandError, Qt::QueuedConnection);
    connect(root().data(), &CommandBase::refused, this, &Application::onCommandRefused, Qt::QueuedConnection);
}

void ApplicationTav::onStarted() {
    KOR::KorDebug("").output() << welcomeString();
    KOR::KorDebug("").output() << "\n";
    checkAndProcess();
}

} // namespace ZUN::CLI
