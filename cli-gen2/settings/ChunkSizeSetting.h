#pragma once

#include "cli-gen2/settings/BaseValueSetting.h"

namespace ZUN::CLI {

// The default chunk size of multipart uploads: 5 to 5120 MB on the command line, bytes in the store.
class ChunkSizeSetting : public BaseValueSetting {
    Q_OBJECT
public:
    ChunkSizeSetting(const QString& name, const QString& description, SettingCommandType type);

    bool setOption() override;
    bool getOption() override;
};

} // namespace ZUN::CLI
