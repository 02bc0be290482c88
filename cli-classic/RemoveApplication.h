#pragma once

#include <QString>
#include <QStringList>

namespace Cli::Command {

// Hidden word of the uninstaller: the classic program has nothing of its own to remove, so the
// word only ends the run as every command does.
class RemoveApplication {
public:
    static QString name() { return QStringLiteral("removeapplication"); }
    static void exec(const QStringList& args);
    void run();
};

} // namespace Cli::Command
