/*
 * Carries one command from process set-up to exit status. The environment and state folder are
 * dealt with before the application object exists, and a state folder problem ends the run there
 * with the failure status. Otherwise the event loop runs until the application reports that it has
 * finished.
 */
#include "cli-classic/Program.h"

#include "cli-classic/Application.h"
#include "common/CommandLineText.h"
#include "common/ExitStatus.h"
#include "common/StartUp.h"
#include "platform/core/KorDebug.h"
#include "platform/core/PluginFolders.h"
#include "platform/defines/Service.h"
#include "platform/service/Service.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QThreadPool>

namespace Cli {

int runProgram(int argc, char* argv[]) {
    ZUN::CLI::StartUp::keepFreedMemory();
    QCoreApplication app(argc, argv);
    Platform::searchNoPluginFolders();
    ZUN::CLI::CommandLineText::keep(argc, argv);
    // Has to precede arguments(), which on Unix decodes the command line with the locale codec.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    ZUN::Service::init_environment();
    const QString stateProblem = ZUN::CLI::StartUp::stateFolderProblem();
    if (!stateProblem.isEmpty()) {
        KOR::KorDebug("").output() << stateProblem << "\n" << Qt::flush;
        return ZUN::CLI::ExitStatus::Classic::Failure;
    }
    Platform::Service::install();

    Application application(QCoreApplication::arguments(), nullptr);
    application.init();
    application.start();
    // Queued, so a finish signalled before exec() still ends the loop once it runs.
    QObject::connect(&application, &Application::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    app.exec();
    // Gives pool tasks at most one second to end.
    QThreadPool::globalInstance()->waitForDone(1000);
    return application.result();
}

} // namespace Cli
