#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/settings/SettingCommandType.h"

namespace ZUN::CLI {

// Base of every setting command. Each setting exists twice: under "get" it has no options and
// prints the stored value, under "set" it takes its options, checks them and stores the value.
// A setting never asks the service; it reads and writes the settings store (or the component
// that keeps its value) itself.
class BaseSetting : public CommandBase {
    Q_OBJECT
public:
    BaseSetting(const QString& name, const QString& description, SettingCommandType type,
                QObject* parent = nullptr);

    int process(const QStringList& arguments) override;

    SettingCommandType type() const { return m_type; }
    bool isSetMode() const { return m_type == SettingCommandSet; }

    // The set-mode and get-mode work; false when it failed after printing why.
    virtual bool setOption() = 0;
    virtual bool getOption() = 0;

    // Records the log line, then runs the work of the mode.
    bool exec();
    // Prints "Can't save values" when the flag is false; returns the flag.
    bool outputResult(bool result);

protected:
    // The run after the options are copied: exec() and its outcome. A value the setting refused
    // is a command line it does not take (ProcessInvalidOptions, status 2, after the setting's
    // lines); any other failure is reported through error("") (status 255).
    int finish();

    // Marks the failure of this run as a refused value rather than a failed store; returns false
    // so that a check can end with `return refuse();` or with outputResult(refuse()).
    bool refuse();

    // Adds an option that takes a value, in set mode only.
    void addSetOption(const QCommandLineOption& option, bool loggable = true);

private:
    SettingCommandType m_type;
    bool m_refused = false;
};

} // namespace ZUN::CLI
