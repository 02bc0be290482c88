#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QUuid>

namespace ZUN::CLI {

// plan start: runs a backup or restore plan now, named by its display name or its id; with
// --force-full a backup plan that can take it runs as a full backup.
class CommandStartPlan : public CommandBase {
    Q_OBJECT
public:
    explicit CommandStartPlan(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onLoadPlanObjectResult();
    void onStartPlanResult();

private:
    void startPlan();
    // The reason a forced full run of the plan is refused, or an empty text.
    static QString forceFullRefusal(const QByteArray& planXml);

    QCommandLineOption m_idOption;
    QCommandLineOption m_nameOption;
    QCommandLineOption m_forceFullOption;
    QUuid m_planId;
};

} // namespace ZUN::CLI
