#pragma once

// Runs one program to its end and measures it: wall time from fork to reaped, and the peak
// resident memory the kernel reports for it (wait4's ru_maxrss). Standard output goes to
// /dev/null, so the terminal does not take part in the figure.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Bench {

struct ChildRun {
    double milliseconds = 0;
    double peakMegabytes = 0;
    bool ok = false;

    static ChildRun run(const QStringList& command) {
        std::vector<QByteArray> bytes;
        for (const QString& word : command)
            bytes.push_back(word.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& word : bytes)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        ChildRun result;
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (child < 0)
            return result;
        int status = 0;
        struct rusage usage {};
        if (wait4(child, &status, 0, &usage) != child)
            return result;
        const auto end = std::chrono::steady_clock::now();
        result.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
        result.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return result;
    }
};

inline double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

inline const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

} // namespace Bench
