#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QUuid>

namespace ZUN::CLI {

// plan stop: stops a plan that the service is running, named by its display name or its id.
class CommandStopPlan : public CommandBase {
    Q_OBJECT
public:
    explicit CommandStopPlan(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onLoadPlanObjectResult();
    void onStopPlanResult();

private:
    void stopPlan();
    void fail(const QString& text);

    QCommandLineOption m_idOption;
    QCommandLineOption m_nameOption;
    QUuid m_planId;
};

} // namespace ZUN::CLI
