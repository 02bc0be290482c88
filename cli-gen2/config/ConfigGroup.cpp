#include "cli-gen2/config/ConfigGroup.h"

namespace ZUN::CLI {

ConfigGroup::ConfigGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("config"), tr("general settings"), parent, true) {}

} // namespace ZUN::CLI
