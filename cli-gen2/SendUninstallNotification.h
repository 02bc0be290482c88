#pragma once

#include "cli-gen2/CommandBase.h"

namespace ZUN::CLI {

// Tells the backup service that the product is being uninstalled (managed mode, hidden).
class SendUninstallNotification : public CommandBase {
    Q_OBJECT
public:
    explicit SendUninstallNotification(QObject* parent = nullptr);

    int process(const QStringList& arguments) override;
};

} // namespace ZUN::CLI
