/*
 * Shows and changes the folder for the temporary chunks of multipart uploads. Set() makes the path
 * absolute and has the folder prepared before it stores anything. A folder that cannot be created
 * or opened therefore does not replace the earlier one.
 */
#include "cli-classic/option/TmpChunkPath.h"

#include "common/SettingRules.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

namespace Rules = ZUN::CLI::SettingRules;

TmpChunkPath::TmpChunkPath()
    : Option(QStringLiteral("cp"), QStringLiteral("-chunkpath"),
             tr("Temporary chunks path, used on multipart upload")) {}

void TmpChunkPath::Get() {
    const QString path = ZUN::DefaultSettings::getTmpChunkPath();
    // An empty stored path stands for no choice, and the default folder is shown for it.
    console() << tr("Path for temporary chunks: ") << (path.isEmpty() ? Rules::defaultChunkFolder() : path)
              << "\n";
}

void TmpChunkPath::Set(QHash<int, QString> values) {
    if (wantsHelp(values, OptionKey::Value)) {
        console() << tr("zun option -set cp -v value\n\t-v value: Path for temporary chunks. default : \"")
                  << Rules::defaultChunkFolder() << "\"\n";
        return;
    }
    // The absolute form is the one prepared, named in the creation error and stored.
    const QString path = Rules::absoluteChunkFolder(values.value(OptionKey::Value));
    switch (Rules::prepareChunkFolder(path)) {
    case Rules::ChunkFolder::CannotCreate:
        console() << tr("Can't create path ") << path << "\n";
        outputResult(false);
        return;
    case Rules::ChunkFolder::CannotOpen:
        console() << tr("Can't run chmod for path");
        outputResult(false);
        return;
    case Rules::ChunkFolder::Ready:
        break;
    }
    outputResult(ZUN::DefaultSettings::setTmpChunkPath(path));
}

} // namespace ParseCommand
