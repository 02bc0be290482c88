#pragma once

#include "cli-gen2/plan/CommandPlanBase.h"

#include <QSharedPointer>

namespace ZUN::CLI {

// plan create_restore: builds a new file restore plan from the options, resolving the backup set
// and restore point of a plan in the new backup format, and hands it to the service. A one-time
// plan (--restore-once true) is then started at once.
class CommandCreateRestorePlan : public CommandPlanBase {
    Q_OBJECT
public:
    explicit CommandCreateRestorePlan(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onCreatePlanResult();
    void onLoadPlanObjectResult();
    void onStartPlanResult();

private:
    void createRestorePlan();
    // Fills the plan from the options; false after the reason was printed.
    bool initPlan();
    void startPlan();

    QSharedPointer<ZUN::Info::Plan::RestoreFile> m_plan;
};

} // namespace ZUN::CLI
