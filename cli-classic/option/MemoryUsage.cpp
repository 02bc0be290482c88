#include "cli-classic/option/MemoryUsage.h"

#include "platform/core/Functions.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

MemoryUsage::MemoryUsage()
    : Option(QStringLiteral("mu"), QStringLiteral("-memoryusage"),
             tr("Max allowed memory usage for multi threaded operations")) {}

void MemoryUsage::Get() {
    const quint64 bytes = ZUN::DefaultSettings::getMemoryMaxUsage().toULongLong();
    console() << tr("Memory usage: ") << bytes << " ("
              << SHARED::functions::help::transform::from_byte_to_norm(double(bytes)) << ")\n";
}

void MemoryUsage::Set(QHash<int, QString> values) {
    if (wantsHelp(values, OptionKey::Value)) {
        console() << "zun option -set mu -v value\n\t-v value: value in bytes\n";
        return;
    }
    const QString text = values.value(OptionKey::Value);
    bool ok = false;
    text.toULongLong(&ok);
    if (!ok) {
        console() << tr("Wrong memory usage value specified\n");
        outputResult(false);
        return;
    }
    outputResult(ZUN::DefaultSettings::setMemoryMaxUsage(text));
}

} // namespace ParseCommand
