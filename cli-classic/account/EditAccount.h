#pragma once

#include "cli-classic/account/AccountCommand.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ParseCommand {

// The editaccount command: loads the stored account, rebuilds it as an object of its storage
// type and applies the options; in managed mode a storage of the management service takes only a
// new backup prefix and SSL choice.
class EditAccount : public Cli::Command::AccountCommand {
public:
    explicit EditAccount(const QStringList& args);
    void exec() override;

protected:
    void registerArgs() override;

private:
    void editStandaloneStorageConnection(const QMap<QString, QString>& options, const QJsonObject& account);
    void editTavStorageConnection(const QString& displayName, const QString& backupPrefix, const QString& ssl,
                                  bool help);
};

void editAccount(const QStringList& args);

} // namespace ParseCommand
