/*
 * Reads and writes one of two bandwidth limits, chosen by m_bandwidthType, as text in the settings
 * store. process() parses the line and copies the option into m_value, then finish() runs
 * setOption() or getOption() according to the mode. Both reach the store through store() and
 * stored(), so the choice of entry stays in that pair.
 */
#include "cli-gen2/settings/BandwidthSetting.h"

#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

BandwidthSetting::BandwidthSetting(const QString& name, const QString& description, SettingCommandType type,
                                   BandwidthType bandwidthType)
    : BaseSetting(name, description, type)
    , m_bandwidthType(bandwidthType)
    , m_option(QStringList{QStringLiteral("l"), QStringLiteral("limit")}, tr("u(unlimited), value in KB/sec"),
               QStringLiteral("bandwidthLimit")) {
    addSetOption(m_option);
}

int BandwidthSetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    // Get mode registers no option, so m_value is filled in set mode only.
    if (isSetMode() && !setMandatoryOption(m_option, m_value))
        return ProcessUnknownCommand;
    return finish();
}

bool BandwidthSetting::store(const QString& text) const {
    return m_bandwidthType == BandwidthCloud ? ZUN::DefaultSettings::setCloudBandwidth(text)
                                             : ZUN::DefaultSettings::setLocalBandwidth(text);
}

QString BandwidthSetting::stored() const {
    return m_bandwidthType == BandwidthCloud ? ZUN::DefaultSettings::getCloudBandwidth()
                                             : ZUN::DefaultSettings::getLocalBandwidth();
}

bool BandwidthSetting::setOption() {
    const QString text = m_value.toString();
    if (text.isEmpty()) {
        KOR::KorDebug("").output()
            << "zun option -set " << (m_bandwidthType == BandwidthCloud ? "cloud" : "local")
            << tr(" -b limit\n\t-b Bandwidth for a plan. Possible values: u(unlimited), "
                  "value in KB/sec\n");
        // Returned without outputResult(), so the usage text is not followed by "Can't save
        // values".
        return refuse();
    }
    const QString word = text.toLower();
    if (word == QLatin1String("u") || word == QLatin1String("unlimited"))
        return outputResult(store(QStringLiteral("-1")));
    bool ok = false;
    // The parse is a check alone: the text goes to the store as typed, so 2048 is stored as
    // "2048".
    text.toULongLong(&ok);
    if (!ok) {
        KOR::KorDebug("").output() << tr("Wrong Bandwidth specified!\n");
        return outputResult(refuse());
    }
    return outputResult(store(text));
}

bool BandwidthSetting::getOption() {
    // Zero, a negative number and unreadable text (toLongLong() gives 0) print as Unlimited, which
    // is how the stored -1 is shown.
    const qint64 limit = stored().toLongLong();
    if (limit > 0)
        KOR::KorDebug("").output() << (m_bandwidthType == BandwidthCloud ? "Cloud" : "Local")
                                   << tr(" bandwidth: ") << limit << " KB/sec\n";
    else
        KOR::KorDebug("").output() << tr("Unlimited\n");
    return true;
}

} // namespace ZUN::CLI
