#pragma once

#include "cli-gen2/storage/CommandStorage.h"

namespace ZUN::CLI {

// storage delete: removes a whole bunch of an account's repository, or one generation of it (-g).
// It first lists what goes, each line marked " - WILL BE DELETED", and removes it only when the
// user confirms with -c/--confirm.
class CommandStorageDeleteBackupData : public CommandStorage {
    Q_OBJECT
public:
    explicit CommandStorageDeleteBackupData(QObject* parent = nullptr);
    static HelpLine helpLine();

protected slots:
    void onStorageListResult() override;
    void onLoadBunchFromConnection() override;
    void onLoadGenerationsFromBunch() override;
    void onLoadRestorePointsFromGeneration() override;
    void onStorageDeleteBackupDataResult();

private:
    // Prints the account and bunch lines and goes on at the level -g chooses.
    bool storageDeleteBackupData();
    // Sends the removal, when confirmed.
    bool deleteDataExec();

    QCommandLineOption m_confirmOption;
};

} // namespace ZUN::CLI
