#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>

namespace ZUN::CLI {

// Checks whether a newer build exists and, when the user agrees (or --update was given), has the
// service download it while a progress bar follows. Runs entirely inside process() and prints its
// own outcome; the run always ends with status 0.
class CommandCheckUpdate : public CommandBase {
    Q_OBJECT
public:
    explicit CommandCheckUpdate(QObject* parent = nullptr);
    static HelpLine helpLine();

    int process(const QStringList& arguments) override;

private:
    bool checkUpdate();
    void printProgress(int percent);

    QCommandLineOption m_update;
};

} // namespace ZUN::CLI
