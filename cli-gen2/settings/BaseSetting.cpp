#include "cli-gen2/settings/BaseSetting.h"

#include "platform/core/KorDebug.h"

#include <QCoreApplication>

namespace ZUN::CLI {

BaseSetting::BaseSetting(const QString& name, const QString& description, SettingCommandType type,
                         QObject* parent)
    : CommandBase(name, description, parent, true)
    , m_type(type) {}

void BaseSetting::addSetOption(const QCommandLineOption& option, bool loggable) {
    if (isSetMode())
        addOption(option, loggable);
}

int BaseSetting::process(const QStringList& arguments) {
    if ((isSetMode() && arguments.isEmpty()) || (!arguments.isEmpty() && isHelpKey(arguments.constFirst()))) {
        KOR::KorDebug("").output() << parser().helpText();
        return ProcessHelpShown;
    }
    const QStringList line = QStringList{QCoreApplication::applicationFilePath()} + arguments;
    if (!parser().parse(line) && isSetMode()) {
        KOR::KorDebug("").output() << parser().errorText();
        return ProcessUnknownCommand;
    }
    // In get mode the parser knows no options: an option word ends the process here (status 1,
    // the parser's message on stderr). What was printed so far must not be lost with it.
    KOR::KorDebug::console().flush();
    parser().process(line);
    return ProcessStarted;
}

bool BaseSetting::exec() {
    createLogInfo();
    return isSetMode() ? setOption() : getOption();
}

bool BaseSetting::outputResult(bool result) {
    if (!result)
        KOR::KorDebug("").output() << tr("Can't save values\n");
    return result;
}

bool BaseSetting::refuse() {
    m_refused = true;
    return false;
}

int BaseSetting::finish() {
    if (exec()) {
        emit finished(isSetMode() ? ShowSuccessYes : ShowSuccessNo);
        return ProcessStarted;
    }
    if (m_refused)
        return ProcessInvalidOptions;
    emit error(QString());
    return ProcessStarted;
}

} // namespace ZUN::CLI
