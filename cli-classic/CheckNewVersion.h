#pragma once

#include <QStringList>

namespace ParseCommand {

// The checknewversion word: asks whether a newer build exists and, once the user agreed (or -f
// was given), has the service download it while a progress bar follows. Only the words -h, --help,
// -i and -f count; every other word is ignored.
class CheckNewVersion {
public:
    explicit CheckNewVersion(const QStringList& args);

    void exec();
    bool isHelpNeeded() const;
    QString helpMessage() const;

private:
    QStringList m_args;
};

} // namespace ParseCommand
