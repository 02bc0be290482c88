#pragma once

#include "cli-gen2/settings/BaseSetting.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// The product's log level, the days after which log files are purged, and the log folder.
class LoggingModeSetting : public BaseSetting {
    Q_OBJECT
public:
    LoggingModeSetting(const QString& name, const QString& description, SettingCommandType type);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

private:
    // Each reads one given value; false after printing why it is refused.
    static bool readMode(const QString& text, int* level);
    static bool readRotation(const QString& text, int* days);

    QCommandLineOption m_modeOption;
    QCommandLineOption m_rotationOption;
    QCommandLineOption m_pathOption;
    QVariant m_mode;
    QVariant m_rotation;
    QVariant m_path;
};

} // namespace ZUN::CLI
