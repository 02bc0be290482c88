#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/settings/SettingCommandType.h"

#include <QList>
#include <QSharedPointer>

namespace ZUN::CLI::SettingsRegistry {

// Every setting, made for one mode, in the order both groups register them.
QList<QSharedPointer<CommandBase>> create(SettingCommandType type);

} // namespace ZUN::CLI::SettingsRegistry
