#include "platform/core/LogManager.h"
#include "platform/core/PluginFolders.h"
#include "platform/defines/AppPath.h"
#include "platform/service/PlanRuns.h"
#include "platform/service/ServiceParts.h"
#include "platform/settings/LogFolder.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUuid>

// The plan-run worker of the stand-in service: started detached for one run
// (zun-worker plan-run {plan id} {token}), it does the run's work and records its end.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    Platform::searchNoPluginFolders();
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4 || arguments.at(1) != Platform::PlanRuns::workerCommand())
        return 2;
    KOR::LogManager* log = KOR::LogManager::instance();
    log->setAppPrefix(QStringLiteral("zun-worker"));
    log->setLogPath(ZUN::LogFolder::path());
    if (!log->init()) {
        log->setLogPath(ZUN::LogFolder::fallback());
        log->init();
    }
    // As in the service, a read of the state ends a run whose worker died.
    Platform::ServiceParts parts(ZUN::Defines::AppPath::to().service(), Platform::PlanRuns::endAbandoned);
    return Platform::PlanRuns::work(parts, QUuid(arguments.at(2)), arguments.at(3)) ? 0 : 1;
}
