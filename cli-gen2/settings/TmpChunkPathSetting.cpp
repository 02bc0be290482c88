#include "cli-gen2/settings/TmpChunkPathSetting.h"

#include "platform/core/KorDebug.h"
#include "platform/product/ProviderDefines.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace ZUN::CLI {

namespace {
QString defaultFolder() {
    return QStringLiteral("/tmp/") + ZUN::defines::ProviderDefines::DisplayName() + QStringLiteral("/Plans/");
}
} // namespace

TmpChunkPathSetting::TmpChunkPathSetting(const QString& name, const QString& description,
                                         SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Temporary chunk path"), QStringLiteral("value")) {}

bool TmpChunkPathSetting::getOption() {
    const QString path = ZUN::DefaultSettings::getTmpChunkPath();
    if (path.isEmpty())
        KOR::KorDebug("").output() << tr("Path for temporary chunks: ") << defaultFolder() << "\n";
    else
        KOR::KorDebug("").output() << tr("Path for temporary chunks: ") << path << ".\n";
    return true;
}

bool TmpChunkPathSetting::setOption() {
    if (value().isEmpty()) {
        KOR::KorDebug("").output()
            << tr("set chunkpath -v value\n\t-v value: Path for temporary chunks. default : \"") << "/tmp/"
            << ZUN::defines::ProviderDefines::DisplayName() << "/Plans/\"\n";
        return refuse();
    }
    // The service runs in a folder of its own: it must get the folder the user meant.
    const QString path = QFileInfo(value()).absoluteFilePath();
    const QFileInfo folder(path);
    if (!folder.exists()) {
        if (!QDir().mkpath(path)) {
            KOR::KorDebug("").output() << tr("Can't create path ") << path << "\n";
            return outputResult(false);
        }
        // Straight to the file system, never through a shell: the path is the user's text. Sticky
        // as /tmp is, so that one user's backup cannot remove another's chunks.
        if (::chmod(QFile::encodeName(path).constData(), S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX) != 0) {
            KOR::KorDebug("").output() << tr("Can't run chmod for path.\n");
            return outputResult(false);
        }
    } else if (!folder.isDir()) {
        KOR::KorDebug("").output() << tr("Can't create path ") << path << "\n";
        return outputResult(false);
    }
    return outputResult(ZUN::DefaultSettings::setTmpChunkPath(path));
}

} // namespace ZUN::CLI
