#pragma once

#include "cli-classic/account/AccountBase.h"

namespace Cli::Account {

// A folder of this machine or of a file system mounted on it. The container is the folder's
// path; instead of a listing, the check makes the folder of the backup prefix.
class FileSystem : public Base {
    Q_DECLARE_TR_FUNCTIONS(FileSystem)

public:
    explicit FileSystem(int type);

    QString helpString() const override;
    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> settings() const override;

protected:
    bool checkContainer() override;
};

} // namespace Cli::Account
