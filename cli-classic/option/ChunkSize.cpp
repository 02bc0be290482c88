#include "cli-classic/option/ChunkSize.h"

#include "platform/core/Functions.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

namespace {
constexpr quint64 SmallestChunk = 5242880;
constexpr quint64 LargestChunk = 5368709120;
} // namespace

ChunkSize::ChunkSize()
    : Option(QStringLiteral("cs"), QStringLiteral("-chunksize"), tr("Default chunk size")) {}

void ChunkSize::Get() {
    const quint64 bytes = ZUN::DefaultSettings::getChunkSize().toULongLong();
    console() << tr("Chunk size: ") << bytes << " ("
              << SHARED::functions::help::transform::from_byte_to_norm(double(bytes)) << ")\n";
}

void ChunkSize::Set(QHash<int, QString> values) {
    if (wantsHelp(values, OptionKey::Value)) {
        console()
            << "zun option -set cs -v value\n\t-v value: default chunk size in multipart upload. Possible "
               "values: 1048576...\n";
        return;
    }
    const QString text = values.value(OptionKey::Value);
    const quint64 bytes = text.toULongLong();
    if (bytes < SmallestChunk || bytes > LargestChunk) {
        console() << "Wrong chunk size value specified\n";
        outputResult(false);
        return;
    }
    outputResult(ZUN::DefaultSettings::setChunkSize(text));
}

} // namespace ParseCommand
