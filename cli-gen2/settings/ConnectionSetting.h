#pragma once

#include "cli-gen2/settings/BaseSetting.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// How often a failed connection is retried and how long the product waits between attempts.
class ConnectionSetting : public BaseSetting {
    Q_OBJECT
public:
    ConnectionSetting(const QString& name, const QString& description, SettingCommandType type);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

private:
    // Checks and stores one of the two numbers; false after printing why.
    bool storeNumber(const QString& text, const QString& tooLarge, const QString& notPositive,
                     bool (*setter)(const QString&), const QString& confirmation);

    QCommandLineOption m_countOption;
    QCommandLineOption m_intervalOption;
    QVariant m_count;
    QVariant m_interval;
};

} // namespace ZUN::CLI
