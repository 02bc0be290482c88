#pragma once

#include "cli-gen2/storage/CommandStorage.h"

namespace ZUN::CLI {

// storage deep-sync: asks the service to start the deep synchronisation of one generation of one
// bunch of an account's repository. The walk stops at the generation that -g names.
class CommandStorageDeepSync : public CommandStorage {
    Q_OBJECT
public:
    explicit CommandStorageDeepSync(QObject* parent = nullptr);
    static HelpLine helpLine();

protected slots:
    void onStorageListResult() override;
    void onLoadBunchFromConnection() override;
    void onLoadGenerationsFromBunch() override;
    void onStorageDeepSyncResult();

private:
    bool storageDeepSync();

    QCommandLineOption m_passwordOption;
};

} // namespace ZUN::CLI
