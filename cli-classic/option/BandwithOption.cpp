#include "cli-classic/option/BandwithOption.h"

#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

BandwithOption::BandwithOption()
    : BandwithOption(QStringLiteral("bw"), QStringLiteral("-bandwidth"),
                     tr("Bandwidth on backup to cloud storages"), tr("Cloud bandwith: "),
                     &ZUN::DefaultSettings::getCloudBandwidth, &ZUN::DefaultSettings::setCloudBandwidth) {}

BandwithOption::BandwithOption(const QString& shortName, const QString& longName, const QString& description,
                               const QString& label, QString (*stored)(), bool (*store)(const QString&))
    : Option(shortName, longName, description)
    , m_label(label)
    , m_stored(stored)
    , m_store(store) {}

void BandwithOption::Get() {
    const qint64 limit = m_stored().toLongLong();
    if (limit > 0)
        console() << m_label << limit << " KB/sec\n";
    else
        console() << tr("Unlimited\n");
}

void BandwithOption::Set(QHash<int, QString> values) {
    const QString text = values.value(OptionKey::Bandwidth);
    if (wantsHelp(values, OptionKey::Bandwidth)) {
        console() << "zun option -set " << shortName()
                  << " -b limit\n\t-b Bandwidth for a plan. Possible values: u(unlimited), value in KB/sec\n";
        return;
    }
    if (text == QLatin1String("u") || text == QLatin1String("unlimited")) {
        outputResult(m_store(QStringLiteral("-1")));
        return;
    }
    bool ok = false;
    text.toULongLong(&ok);
    if (!ok) {
        console() << "Wrong Bandwidth specified!\n";
        outputResult(false);
        return;
    }
    outputResult(m_store(text));
}

} // namespace ParseCommand
