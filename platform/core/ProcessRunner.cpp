#include "platform/core/ProcessRunner.h"

#include <QFileInfo>
#include <QProcess>

namespace Platform {

namespace {

class SystemRunner : public ProcessRunner {
public:
    bool startDetached(const QString& program, const QStringList& arguments, QString* error) override {
        const QFileInfo file(program);
        if (!file.isFile() || !file.isExecutable()) {
            if (error)
                *error = QStringLiteral("%1 is not an executable program").arg(program);
            return false;
        }
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        if (process.startDetached())
            return true;
        if (error)
            *error = QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString());
        return false;
    }
};

SystemRunner& systemRunner() {
    static SystemRunner runner;
    return runner;
}

ProcessRunner*& installed() {
    static ProcessRunner* runner = &systemRunner();
    return runner;
}

} // namespace

ProcessRunner& ProcessRunner::instance() {
    return *installed();
}

void ProcessRunner::install(ProcessRunner* runner) {
    installed() = runner ? runner : &systemRunner();
}

} // namespace Platform
