#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/settings/SettingCommandType.h"
#include "common/SettingTable.h"

#include <QList>
#include <QSharedPointer>

namespace ZUN::CLI::SettingsRegistry {

// Every setting of the table that zunV2 offers, made for one mode, in the table's order: a plain
// setting as the setting of its row, the others as their own classes.
QList<QSharedPointer<CommandBase>> create(SettingCommandType type, const SettingTable& table = Settings);

} // namespace ZUN::CLI::SettingsRegistry
