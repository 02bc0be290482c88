#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// feedback save-log: writes the diagnostic archive into a folder the user names.
class CommandSaveLog : public CommandBase {
    Q_OBJECT
public:
    explicit CommandSaveLog(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

    bool saveLog();

private:
    QCommandLineOption m_pathOption;
    QVariant m_path;
};

} // namespace ZUN::CLI
