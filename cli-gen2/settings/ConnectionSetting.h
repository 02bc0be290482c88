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
    // Checks one of the two numbers into *number; false after printing why it is refused.
    bool readNumber(const QString& text, const QString& tooLarge, const QString& notPositive, int* number);

    QCommandLineOption m_countOption;
    QCommandLineOption m_intervalOption;
    QVariant m_count;
    QVariant m_interval;
};

} // namespace ZUN::CLI
