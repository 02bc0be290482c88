#include "cli-gen2/settings/TmpChunkPathSetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

TmpChunkPathSetting::TmpChunkPathSetting(const QString& name, const QString& description,
                                         SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Temporary chunk path"), QStringLiteral("value")) {}

bool TmpChunkPathSetting::getOption() {
    const QString path = ZUN::DefaultSettings::getTmpChunkPath();
    if (path.isEmpty())
        KOR::KorDebug("").output() << tr("Path for temporary chunks: ") << SettingRules::defaultChunkFolder()
                                   << "\n";
    else
        KOR::KorDebug("").output() << tr("Path for temporary chunks: ") << path << ".\n";
    return true;
}

bool TmpChunkPathSetting::setOption() {
    if (value().isEmpty()) {
        KOR::KorDebug("").output()
            << tr("set chunkpath -v value\n\t-v value: Path for temporary chunks. default : \"")
            << SettingRules::defaultChunkFolder() << "\"\n";
        return refuse();
    }
    const QString path = SettingRules::absoluteChunkFolder(value());
    switch (SettingRules::prepareChunkFolder(path)) {
    case SettingRules::ChunkFolder::CannotCreate:
        KOR::KorDebug("").output() << tr("Can't create path ") << path << "\n";
        return outputResult(false);
    case SettingRules::ChunkFolder::CannotOpen:
        KOR::KorDebug("").output() << tr("Can't run chmod for path.\n");
        return outputResult(false);
    case SettingRules::ChunkFolder::Ready:
        break;
    }
    return outputResult(ZUN::DefaultSettings::setTmpChunkPath(path));
}

} // namespace ZUN::CLI
