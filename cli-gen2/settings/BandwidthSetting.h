#pragma once

#include "cli-gen2/settings/BaseSetting.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

enum BandwidthType { BandwidthCloud = 0, BandwidthLocal = 1 };

// The bandwidth limit of backups to cloud or to local storage: KB/s, or unlimited (stored -1).
class BandwidthSetting : public BaseSetting {
    Q_OBJECT
public:
    BandwidthSetting(const QString& name, const QString& description, SettingCommandType type,
                     BandwidthType bandwidthType);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

private:
    bool store(const QString& text) const;
    QString stored() const;

    BandwidthType m_bandwidthType;
    QCommandLineOption m_option;
    QVariant m_value;
};

} // namespace ZUN::CLI
