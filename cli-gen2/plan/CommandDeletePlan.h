#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QUuid>

namespace ZUN::CLI {

// plan delete: removes a plan from the service, named by its display name or its id, only when
// --confirm stands on the same command line.
class CommandDeletePlan : public CommandBase {
    Q_OBJECT
public:
    explicit CommandDeletePlan(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onLoadPlanObjectResult();
    void onDeletePlanResult();

private:
    void deletePlan();

    QCommandLineOption m_idOption;
    QCommandLineOption m_nameOption;
    QCommandLineOption m_confirmOption;
    QUuid m_planId;
};

} // namespace ZUN::CLI
