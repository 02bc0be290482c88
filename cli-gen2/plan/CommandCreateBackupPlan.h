#pragma once

#include "cli-gen2/plan/CommandPlanBase.h"

#include <QSharedPointer>

namespace ZUN::CLI {

// plan create_backup: builds a new file backup plan from the options and hands it to the service;
// the run succeeds once the service has taken the plan.
class CommandCreateBackupPlan : public CommandPlanBase {
    Q_OBJECT
public:
    explicit CommandCreateBackupPlan(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onCreatePlanResult();

private:
    void createBackupPlan();
    // Fills the plan from the options; false after the reason was reported.
    bool initPlan();
    void fillPlan(bool nbf);

    QSharedPointer<ZUN::Info::Plan::BackupFile> m_plan;
};

} // namespace ZUN::CLI
