#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>

namespace ZUN::CLI {

// account delete: removes one storage account, named by display name or id, after an explicit
// confirmation. The run ends with the success line only when the service confirmed the deletion.
class CommandDeleteAccount : public CommandBase {
    Q_OBJECT
public:
    explicit CommandDeleteAccount(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

private slots:
    void onDeleteAccountResult();

private:
    QCommandLineOption m_idOption;
    QCommandLineOption m_nameOption;
    QCommandLineOption m_confirmOption;
};

} // namespace ZUN::CLI
