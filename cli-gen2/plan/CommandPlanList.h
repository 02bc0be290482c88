#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QUuid>

namespace ZUN::CLI {

// plan list: the plans the service keeps, numbered from 1: the backup plans (-b), the restore
// plans (-r), or all of them.
class CommandPlanList : public CommandBase {
    Q_OBJECT
public:
    explicit CommandPlanList(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onGetPlanListResult();

private:
    enum ListKind { AllPlans = 0, BackupPlans = 1, RestorePlans = 2 };

    void getAllPlanList();
    void getBackupPlanList();
    void getRestorePlanList();
    void requestList(const QUuid& commandId);
    void requestCurrentList();
    QString heading() const;

    QCommandLineOption m_backupOption;
    QCommandLineOption m_restoreOption;
    int m_listKind = AllPlans;
};

} // namespace ZUN::CLI
