/*
 * Sets up the process step by step, picks one application, runs it inside the Qt event loop and
 * hands back its result. A maker passed by the caller wins over the choice between standalone and
 * managed mode. The application is initialised and connected before it starts, so its finish can
 * end the loop.
 */
#include "cli-gen2/Program.h"

#include "cli-gen2/ApplicationStandalone.h"
#include "cli-gen2/ApplicationTav.h"
#include "common/CommandLineText.h"
#include "common/ExitStatus.h"
#include "common/StartUp.h"
#include "platform/core/KorDebug.h"
#include "platform/core/PluginFolders.h"
#include "platform/defines/Service.h"
#include "platform/defines/SharedDefines.h"
#include "platform/service/Service.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QThreadPool>

namespace ZUN::CLI {

int runProgram(int argc, char* argv[], const ApplicationMaker& make) {
    StartUp::keepFreedMemory();
    // Qt needs the type registered under this name before a queued signal can carry it.
    qRegisterMetaType<ZUN::CLI::CommandBase::ShowSuccess>("ZUN::CLI::CommandBase::ShowSuccess");
    QCoreApplication app(argc, argv);
    Platform::searchNoPluginFolders();
    CommandLineText::keep(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    ZUN::Service::init_environment();
    // Nothing can be logged, stored or asked without the state folder: stop before any command.
    const QString stateProblem = StartUp::stateFolderProblem();
    if (!stateProblem.isEmpty()) {
        KOR::KorDebug("").output() << stateProblem << "\n" << Qt::flush;
        return ExitStatus::Failure;
    }
    Platform::Service::install();

    StartUp::initLogManager(QStringLiteral("CommandLineV2"));

    QSharedPointer<Application> application;
    if (make)
        application = make(QCoreApplication::arguments());
    else if (SHARED::defines::common::is_standalone())
        application.reset(new ApplicationStandalone(QCoreApplication::arguments(), nullptr));
    else
        application.reset(new ApplicationTav(QCoreApplication::arguments(), nullptr));

    application->init();
    // Queued, because the application may finish inside start(), before exec() runs: a direct quit
    // would then have no loop to end and exec() would wait on.
    QObject::connect(application.data(), &Application::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    application->start();
    app.exec();
    // Gives pool tasks at most 1000 ms to end before the result is returned.
    QThreadPool::globalInstance()->waitForDone(1000);
    return application->result();
}

} // namespace ZUN::CLI
