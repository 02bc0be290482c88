#include "cli-gen2/account/AccountFactory.h"

namespace ZUN::CLI {

QSharedPointer<CommandBase> AccountFactory::create(const QString& name, KOR::Cloud::Type type,
                                                   CommandType kind) {
    Q_UNUSED(name)
    Q_UNUSED(type)
    Q_UNUSED(kind)
    return QSharedPointer<CommandBase>();
}

} // namespace ZUN::CLI
