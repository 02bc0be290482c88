/*
 * Runs the update check as one blocking sequence inside process(): start the check, wait, report,
 * ask, download, follow the progress. One SoftwareUpdater and one QEventLoop serve both waits; the
 * updater's signals only wake the loop, and the code then reads the state from error(),
 * isNewVersionAvailable() and progress(). checkUpdate() answers with a bool, which process() turns
 * into ProcessDone or ProcessFailed.
 */
#include "cli-gen2/CommandCheckUpdate.h"

#include "common/ConsoleAnswer.h"
#include "common/ProgressBar.h"
#include "common/SoftwareUpdater.h"
#include "platform/core/KorDebug.h"

#include <QEventLoop>
#include <QTextStream>

namespace ZUN::CLI {

HelpLine CommandCheckUpdate::helpLine() {
    return {QStringLiteral("check_update"), tr("Check update of the current license.")};
}

CommandCheckUpdate::CommandCheckUpdate(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_update(QStringLiteral("update"), tr("Download and update version.")) {
    addParserOption(m_update);
}

int CommandCheckUpdate::process(const QStringList& arguments) {
    const int code = execNoArgs(arguments);
    if (code != ProcessStarted)
        return code;
    return checkUpdate() ? ProcessDone : ProcessFailed;
}

// False when the check or the download failed; declining the update or an interrupted run is no
// failure of the command.
bool CommandCheckUpdate::checkUpdate() {
    QTextStream& console = KOR::KorDebug("").output();
    SoftwareUpdater updater;
    QEventLoop loop;
    connect(&updater, &SoftwareUpdater::checkFinished, &loop, &QEventLoop::quit);
    if (!updater.startCheckNewVersion()) {
        console << tr("Check new version error. ") << updater.errorString();
        return false;
    }
    // quit() ends the loop with 0, so another value means that something else ended it. runEnded()
    // also catches a run that ended during the wait, whatever the loop returned.
    if (loop.exec() != 0 || runEnded())
        return true;
    if (updater.error() != 0) {
        console << tr("Check new version error. ") << updater.errorString();
        return false;
    }
    if (!updater.isNewVersionAvailable()) {
        console << tr("Current version is up to date.");
        return true;
    }
    console << "A newer version is available for update.\n";
    if (!parser().isSet(m_update)) {
        console << "Download and install it [no]?\n";
        // The question must leave the stream's buffer before the answer is read.
        console.flush();
        if (!ConsoleAnswer::isYes(ConsoleAnswer::readWord()))
            return true;
    }
    connect(&updater, &SoftwareUpdater::updateProgress, &loop, &QEventLoop::quit);
    if (!updater.startDownload()) {
        console << tr("Download error. ") << updater.errorString();
        return false;
    }
    console << "Download started.\n";
    console.flush();
    // Each updateProgress() ends one wait and the state is read again. At 40 the bar is drawn and
    // the loop waits; at 100 it is drawn, the line is closed and the break leads to the success
    // text. A nonzero error() ends the loop and leads to the download error below.
    while (updater.error() == 0 && updater.progress() <= 100) {
        printProgress(updater.progress());
        if (updater.progress() > 99) {
            console << "\n";
            break;
        }
        if (loop.exec() != 0 || runEnded())
            return true;
    }
    if (updater.error() == 0) {
        console << "New version successfully downloaded.\n"
                << "Exit to install new version.\n"
                << "Success.\n";
        return true;
    }
    console << tr("Download error. ") << updater.errorString() << "\n";
    return false;
}

void CommandCheckUpdate::printProgress(int percent) {
    ProgressBar::print(percent);
}

} // namespace ZUN::CLI
