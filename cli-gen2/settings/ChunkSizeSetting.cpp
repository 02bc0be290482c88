/*
 * Keeps the default chunk size, taking and showing megabytes while the store holds bytes.
 * BaseValueSetting reads the option, and finish() then calls setOption() or getOption() for the
 * mode. Refused input sets a flag through refuse(), which finish() turns into
 * ProcessInvalidOptions.
 */
#include "cli-gen2/settings/ChunkSizeSetting.h"

#include "cli-gen2/settings/SettingUnits.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

namespace {
constexpr quint64 SmallestMegabytes = 5;
constexpr quint64 LargestMegabytes = 5120;
} // namespace

ChunkSizeSetting::ChunkSizeSetting(const QString& name, const QString& description, SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Chunk size value"), QStringLiteral("chunkSize")) {}

bool ChunkSizeSetting::setOption() {
    const QString text = value();
    if (text.isEmpty()) {
        KOR::KorDebug("").output() << tr(
            "config set chunksize -v value\n\t-v value: default chunk size in MB.\n");
        return refuse();
    }
    // The range is checked on the megabytes, before they are multiplied: a huge number must not
    // wrap around into the range.
    const quint64 megabytes = text.toULongLong();
    // Text that is not a number converts to 0 and so fails the lower bound; 5 and 5120 pass, 5121
    // does not.
    if (megabytes < SmallestMegabytes || megabytes > LargestMegabytes) {
        KOR::KorDebug("").output() << tr("Wrong chunk size value specified\n");
        return outputResult(refuse());
    }
    return outputResult(
        ZUN::DefaultSettings::setChunkSize(QString::number(megabytes * SettingUnits::BytesPerMegabyte)));
}

bool ChunkSizeSetting::getOption() {
    const quint64 bytes = ZUN::DefaultSettings::getChunkSize().toULongLong();
    // Integer division drops whatever part of the stored size is below a whole megabyte.
    KOR::KorDebug("").output() << tr("Chunk size: ") << bytes / SettingUnits::BytesPerMegabyte << " MB\n";
    return true;
}

} // namespace ZUN::CLI
