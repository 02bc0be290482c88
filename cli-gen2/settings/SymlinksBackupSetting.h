#pragma once

#include "cli-gen2/settings/BaseSetting.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// How backups treat symbolic links, chosen by the mode's name (any letter case).
class SymlinksBackupSetting : public BaseSetting {
    Q_OBJECT
public:
    SymlinksBackupSetting(const QString& name, const QString& description, SettingCommandType type);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

private:
    QCommandLineOption m_modeOption;
    QVariant m_mode;
};

} // namespace ZUN::CLI
