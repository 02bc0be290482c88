/*
 * Handles the command line of a setting with one option: process() copies the option's value into
 * m_value before finish() runs the subclass's setOption() or getOption(), so value() is ready when
 * setOption() asks for it.
 */
#include "cli-gen2/settings/BaseValueSetting.h"

namespace ZUN::CLI {

BaseValueSetting::BaseValueSetting(const QString& name, const QString& description, SettingCommandType type,
                                   const QString& optionDescription, const QString& valueName,
                                   const QStringList& optionNames)
    : BaseSetting(name, description, type)
    , m_option(optionNames, optionDescription, valueName) {
    addSetOption(m_option);
}

int BaseValueSetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    if (isSetMode() && !setMandatoryOption(m_option, m_value))
        return ProcessUnknownCommand;
    return finish();
}

} // namespace ZUN::CLI
