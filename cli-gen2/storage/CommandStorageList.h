#pragma once

#include "cli-gen2/storage/CommandStorage.h"
#include "platform/storage/Generation.h"

namespace ZUN::CLI {

// storage list: what one account's repository holds, as an indented tree. Each option that names
// an item of a level (a bunch, a generation, a restore point) takes the listing one level deeper;
// the first level whose item is not named, or not found, is listed in full. It only reads.
class CommandStorageList : public CommandStorage {
    Q_OBJECT
public:
    explicit CommandStorageList(QObject* parent = nullptr);
    static HelpLine helpLine();

protected slots:
    void onStorageListResult() override;
    void onLoadBunchFromConnection() override;
    void onLoadGenerationsFromBunch() override;

private:
    void generationInfo(const ZUN::Info::Repository::Generation& generation) const;
};

} // namespace ZUN::CLI
