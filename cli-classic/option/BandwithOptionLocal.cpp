#include "cli-classic/option/BandwithOptionLocal.h"

#include "platform/settings/DefaultSettings.h"

namespace ParseCommand {

BandwithOptionLocal::BandwithOptionLocal()
    : BandwithOption(QStringLiteral("bwl"), QStringLiteral("-bandwidthLocal"),
                     tr("Bandwidth on backup to local storages"), tr("Local bandwith: "),
                     &ZUN::DefaultSettings::getLocalBandwidth, &ZUN::DefaultSettings::setLocalBandwidth) {}

} // namespace ParseCommand
