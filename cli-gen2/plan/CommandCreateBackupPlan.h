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
    // The steps of initPlan(); each throws the text of its refusal.
    void fillPlan(bool nbf);
    void fillIdentity(ZUN::Info::Plan::BackupFile& plan, bool nbf);
    void fillStorageOptions(ZUN::Info::Plan::BackupStorageInfo& storage);
    void fillSourceOptions(ZUN::Info::Plan::BackupFile& plan);
    void fillUploadOptions(ZUN::Info::Plan::BackupFile& plan, bool nbf);
    void fillFilters(ZUN::Info::Plan::BackupFile& plan);
    void fillSchedules(ZUN::Info::Plan::BackupFile& plan, bool nbf);
    void fillNotification(ZUN::Info::Plan::BackupFile& plan, bool nbf);

    QSharedPointer<ZUN::Info::Plan::BackupFile> m_plan;
};

} // namespace ZUN::CLI
