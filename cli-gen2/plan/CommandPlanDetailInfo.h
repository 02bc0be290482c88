#pragma once

#include "cli-gen2/CommandBase.h"
#include "platform/plan/PlanObject.h"

#include <QCommandLineOption>
#include <QSharedPointer>

namespace ZUN::CLI {

// plan details: the settings of one plan, named by its display name or its id, and with
// --progress the state and figures of its last run.
class CommandPlanDetailInfo : public CommandBase {
    Q_OBJECT
public:
    explicit CommandPlanDetailInfo(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

    // What the command prints for a plan of the service's list: the plan's detail text (empty
    // when its XML is not a plan) and a line end, then with `progress` the detailed plan text and
    // a line end.
    static QString detailsText(const QSharedPointer<ZUN::Info::Plan::PlanObject>& plan, bool progress);

private slots:
    void onLoadPlanObjectResult();

private:
    QCommandLineOption m_idOption;
    QCommandLineOption m_nameOption;
    QCommandLineOption m_progressOption;
};

} // namespace ZUN::CLI
