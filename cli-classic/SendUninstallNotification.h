#pragma once

#include <QString>
#include <QStringList>

namespace Cli::Command {

// Hidden word of the uninstaller: tells the service that the product is being removed. Waits for
// the answer and prints nothing, whatever it is.
class SendUninstallNotification {
public:
    static QString name() { return QStringLiteral("senduninstallnotification"); }
    static void exec(const QStringList& args);
    void run();
};

} // namespace Cli::Command
