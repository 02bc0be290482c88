#pragma once

#include "cli-gen2/plan/CommandPlanBase.h"
#include "platform/communication/V2Command.h"

#include <QSharedPointer>

namespace ZUN::CLI {

// plan edit_restore: applies the given options to a stored file restore plan, keeping every
// setting not named and the restore point consistent with the repository, and sends the changed
// plan back to the service.
class CommandEditRestorePlan : public CommandPlanBase {
    Q_OBJECT
public:
    explicit CommandEditRestorePlan(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onEditPlanResult();

private:
    void changeAndSendPlan();
    // Sends the plan XML as it is; the target of a resend.
    void editPlan();
    // The EditPlan command; null after the run was failed with the reason.
    ZUN::Common::Communication::V2::Command* editCommand();
    // True when the plan XML holds the changed plan; false after the reason was reported.
    bool changePlan();
    // Throws the text to report.
    void applyOptions(ZUN::Info::Plan::RestoreFile& plan);

    QSharedPointer<ZUN::Info::Plan::RestoreFile> m_plan;
};

} // namespace ZUN::CLI
