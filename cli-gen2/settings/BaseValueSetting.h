#pragma once

#include "cli-gen2/settings/BaseSetting.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// A setting with exactly one option, mandatory in set mode (-v/--value for most, -l/--limit for the
// bandwidth limits).
class BaseValueSetting : public BaseSetting {
    Q_OBJECT
public:
    BaseValueSetting(const QString& name, const QString& description, SettingCommandType type,
                     const QString& optionDescription, const QString& valueName,
                     const QStringList& optionNames);

    int process(const QStringList& arguments) override;

protected:
    // The trimmed option value.
    QString value() const { return m_value.toString(); }

private:
    QCommandLineOption m_option;
    QVariant m_value;
};

} // namespace ZUN::CLI
