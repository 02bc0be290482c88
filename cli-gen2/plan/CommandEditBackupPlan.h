#pragma once

#include "cli-gen2/plan/CommandPlanBase.h"

#include <QSharedPointer>

namespace ZUN::CLI {

// plan edit_backup: applies the given options to a stored file backup plan, keeping every setting
// not named, and sends the changed plan back to the service.
class CommandEditBackupPlan : public CommandPlanBase {
    Q_OBJECT
public:
    explicit CommandEditBackupPlan(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onEditPlanResult();

private:
    // True when the plan XML holds the changed plan; false after the reason was printed.
    bool changePlan();
    // The steps of changePlan(); each throws its refusal.
    void applyOptions(ZUN::Info::Plan::BackupFile& plan);
    bool differs(const QCommandLineOption& option, bool stored) const;
    void applyAccount(ZUN::Info::Plan::BackupFile& plan);
    void applyAmazonSwitches(ZUN::Info::Plan::BackupStorageInfo& storage);
    void applySourceOptions(ZUN::Info::Plan::BackupFile& plan);
    void applyCbfSwitches(ZUN::Info::Plan::BackupFile& plan, bool nbf);
    void applyContentOptions(ZUN::Info::Plan::BackupFile& plan);
    void applySchedules(ZUN::Info::Plan::BackupFile& plan, bool nbf);
    void applyNotification(ZUN::Info::Plan::BackupFile& plan, bool nbf);
    void editPlan();

    QSharedPointer<ZUN::Info::Plan::BackupFile> m_plan;
};

} // namespace ZUN::CLI
