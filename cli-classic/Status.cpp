/*
 * Runs the status command as a series of passes: print the marked plans, then wait in an event
 * loop until the timer starts the next pass. Notifications that arrive during the wait change the
 * plan table, and the following pass shows the result.
 */
#include "cli-classic/CommandsParser.h"
#include "cli-classic/ParseCommand.h"
#include "cli-classic/StatusOutput.h"
#include "platform/communication/Notification.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"

#include <QEventLoop>
#include <QTimer>

namespace ParseCommand {

namespace {
// The loop's exit code of a pass that the timer ended; any other code ends the command.
constexpr int NextPass = 100;
} // namespace

void status(const QStringList& args) {
    using SHARED::Templates::get_func_to_save;
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        statusHelpOutput();
        return;
    }
    QString refresh;
    bool json = false;
    zun::PARSER::commands_parser parser;
    parser.register_node("-r", get_func_to_save(refresh), false);
    parser.register_node("-refresh", get_func_to_save(refresh), false);
    parser.register_node("-json", get_func_to_save(json), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;

    StatusOutput output(nullptr);
    using ZUN::Common::Communication::NotificationCenter;
    // Without a notification centre nothing marks a plan again, so the passes after the first
    // print nothing.
    if (!NotificationCenter::instance().isNull())
        QObject::connect(NotificationCenter::instance().data(), &NotificationCenter::notification, &output,
                         &StatusOutput::onNotification);
    QEventLoop loop;
    QTimer timer;
    // The timer repeats, and its own exit code tells a due pass from a loop that was ended
    // otherwise.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(NextPass); });
    timer.start(statusPeriodMs(refresh));
    do {
        output.print();
        // Flushed before the wait, or lines could sit in the buffer for a whole period.
        KOR::KorDebug::console().flush();
    } while (loop.exec() == NextPass);
}

} // namespace ParseCommand
