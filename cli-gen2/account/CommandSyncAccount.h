#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>

namespace ZUN::CLI {

// account sync: asks the service to synchronise the repository of one storage account, named by
// display name or id, after an explicit confirmation; refused while a synchronisation runs.
class CommandSyncAccount : public CommandBase {
    Q_OBJECT
public:
    explicit CommandSyncAccount(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onSyncAccountResult();

private:
    bool syncAccount();

    QCommandLineOption m_nameOption;
    QCommandLineOption m_idOption;
    QCommandLineOption m_confirmOption;
};

} // namespace ZUN::CLI
