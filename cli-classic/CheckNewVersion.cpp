/*
 * Runs the update dialogue as straight-line code over an updater that answers by signals. One
 * local event loop serves both phases: it first waits for the check to finish, then, once the user
 * agreed or gave -f, for each progress report of the download. Both signals feed the same
 * callback, which sets a flag and quits the loop; the code then reads the outcome from the updater
 * itself.
 */
#include "cli-classic/CheckNewVersion.h"

#include "cli-classic/ParseCommand.h"
#include "cli-classic/RunResult.h"
#include "common/ConsoleAnswer.h"
#include "common/ProgressBar.h"
#include "common/SoftwareUpdater.h"
#include "platform/core/KorDebug.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

namespace ParseCommand {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}

// Runs the loop until the updater has reported; false when the loop ended without a report, which
// happens only when the run is being ended (an interrupt quits every event loop).
bool waitForReport(QEventLoop& loop, bool& reported) {
    // Cleared before each wait, so that the report of an earlier turn cannot pass for one of this
    // turn. quit() makes exec() return 0, and the flag tells a report from any other end of the
    // loop.
    reported = false;
    return loop.exec() == 0 && reported;
}
} // namespace

CheckNewVersion::CheckNewVersion(const QStringList& args)
    : m_args(args) {}

// No words at all also count as a request for help. exec() asks this first, so -h wins even beside
// -i or -f.
bool CheckNewVersion::isHelpNeeded() const {
    return m_args.isEmpty() || m_args.contains(QStringLiteral("-h")) ||
           m_args.contains(QStringLiteral("--help"));
}

QString CheckNewVersion::helpMessage() const {
    return QStringLiteral("checkNewVersion -i [-f] [-h]\n"
                          "       -i Specify to check for a new version of program\n"
                          "       -f Specify \"-i\" and this to update without confirmation\n"
                          "       -h Show help on check new version command\n");
}

// A check or download that failed fails the run; declining the update, or an interrupt, does not.
void CheckNewVersion::exec() {
    QTextStream& console = KOR::KorDebug("").output();
    if (isHelpNeeded()) {
        console << helpMessage();
        return;
    }
    const bool force = m_args.contains(QStringLiteral("-f"));
    // -f alone is enough to start the check. Words with neither option end the command without
    // output and without a failure.
    if (!m_args.contains(QStringLiteral("-i")) && !force)
        return;
    ZUN::CLI::SoftwareUpdater updater;
    QEventLoop loop;
    bool reported = false;
    const auto report = [&loop, &reported] {
        reported = true;
        loop.quit();
    };
    // Connected before the check starts, so its report cannot be missed. The loop is the context
    // object: it is destroyed before the updater, which drops the connection while the captured
    // locals are going away.
    QObject::connect(&updater, &ZUN::CLI::SoftwareUpdater::checkFinished, &loop, report);
    // A check that did not start would send no report, so the loop must not be entered.
    if (!updater.startCheckNewVersion()) {
        console << tr("Check new version error. ") << updater.errorString();
        Cli::RunResult::markFailed();
        return;
    }
    if (!waitForReport(loop, reported))
        return;
    if (updater.error() != 0) {
        console << tr("Check new version error. ") << updater.errorString();
        Cli::RunResult::markFailed();
        return;
    }
    if (!updater.isNewVersionAvailable()) {
        console << tr("Current version is up to date.");
        return;
    }
    console << "A newer version is available for update.\n";
    if (!force) {
        console << "Download and install it [no]?\n";
        // The stream is buffered; without the flush the program could wait for an answer to a
        // question not yet visible.
        console.flush();
        if (!ZUN::CLI::ConsoleAnswer::isYes(ZUN::CLI::ConsoleAnswer::readWord()))
            return;
    }
    QObject::connect(&updater, &ZUN::CLI::SoftwareUpdater::updateProgress, &loop, report);
    if (!updater.startDownload()) {
        console << tr("Download error. ") << updater.errorString();
        Cli::RunResult::markFailed();
        return;
    }
    console << "Download started.\n";
    console.flush();
    // Each turn draws the current value, then sleeps until the next report. With values 0, 40 and
    // 100 the bar is drawn three times, and the third turn ends the line and leaves without
    // waiting for a further report.
    while (updater.error() == 0 && updater.progress() <= 100) {
        ZUN::CLI::ProgressBar::print(updater.progress());
        if (updater.progress() > 99) {
            console << "\n";
            break;
        }
        if (!waitForReport(loop, reported))
            return;
    }
    // The loop also ends when the updater has an error, so reaching this point does not yet mean
    // success.
    if (updater.error() != 0) {
        console << tr("Download error. ") << updater.errorString();
        Cli::RunResult::markFailed();
        return;
    }
    console << "New version successfully downloaded.\n"
            << "Exit to install new version.\n"
            << "Success";
}

void checkNewVersion(const QStringList& args) {
    CheckNewVersion(args).exec();
}

} // namespace ParseCommand
