#pragma once

#include "cli-gen2/settings/BaseValueSetting.h"

namespace ZUN::CLI {

// The folder where the service keeps temporary chunks during multipart uploads. Every user's backups write
// there, so a folder it makes is open to all with the sticky bit: nobody removes another's chunks.
class TmpChunkPathSetting : public BaseValueSetting {
    Q_OBJECT
public:
    TmpChunkPathSetting(const QString& name, const QString& description, SettingCommandType type);

    bool setOption() override;
    bool getOption() override;
};

} // namespace ZUN::CLI
