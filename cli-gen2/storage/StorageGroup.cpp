#include "cli-gen2/storage/StorageGroup.h"

namespace ZUN::CLI {

StorageGroup::StorageGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("storage"), tr("storage commands"), parent, true) {}

} // namespace ZUN::CLI
