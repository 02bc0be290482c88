#pragma once

// Runs one program to its end and measures it: wall time from fork to reaped, the processor time
// it took (user and system) and the peak resident memory the kernel reports for it (wait4's
// ru_utime, ru_stime and ru_maxrss). Standard output goes to
// /dev/null, so the terminal does not take part in the figure.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Bench {

struct ChildRun {
    double milliseconds = 0;
    double peakMegabytes = 0;
    double cpuMilliseconds = 0;
    bool ok = false;

    static ChildRun run(const QStringList& command) {
        std::vector<QByteArray> bytes;
        std::vector<char*> argv = argvOf(command, bytes);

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
        result.cpuMilliseconds = processorMilliseconds(usage);
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return result;
    }

    // Runs a program that goes on until it is interrupted (a command that follows changes): reads
    // its standard output until `marker` has come `count` times, then sends it SIGINT. ok when the
    // marker came as often within timeoutMs and the program then ended by the interrupt's status
    // (130) or 0. The figures are those of the whole program: the part after the marker's last
    // coming is a wait, which costs no processor time.
    static ChildRun runUntil(const QStringList& command, const QByteArray& marker, int count, int timeoutMs) {
        std::vector<QByteArray> bytes;
        std::vector<char*> argv = argvOf(command, bytes);

        ChildRun result;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return result;
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        if (child < 0) {
            close(pipeEnds[0]);
            return result;
        }
        QByteArray tail;
        int seen = 0;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        while (seen < count) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
            if (spent >= timeoutMs || poll(&readable, 1, int(timeoutMs - spent)) <= 0)
                break;
            char buffer[65536];
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            tail.append(buffer, int(got));
            for (int at = tail.indexOf(marker); at >= 0; at = tail.indexOf(marker, at + marker.size()))
                ++seen;
            tail = tail.right(marker.size() - 1);
        }
        kill(child, SIGINT);
        // What it writes as it ends is read too: a closed pipe would end it by SIGPIPE instead.
        char rest[4096];
        while (read(pipeEnds[0], rest, sizeof rest) > 0) {
        }
        close(pipeEnds[0]);
        int status = 0;
        struct rusage usage {};
        if (wait4(child, &status, 0, &usage) != child)
            return result;
        const auto end = std::chrono::steady_clock::now();
        result.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
        result.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
        result.cpuMilliseconds = processorMilliseconds(usage);
        result.ok =
            seen >= count && WIFEXITED(status) && (WEXITSTATUS(status) == 130 || WEXITSTATUS(status) == 0);
        return result;
    }

    // The command's words as execv takes them; `bytes` holds them.
    static std::vector<char*> argvOf(const QStringList& command, std::vector<QByteArray>& bytes) {
        for (const QString& word : command)
            bytes.push_back(word.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& word : bytes)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        return argv;
    }

    static double processorMilliseconds(const struct rusage& usage) {
        const auto ms = [](const timeval& time) {
            return double(time.tv_sec) * 1000 + time.tv_usec / 1000.0;
        };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }
};

inline double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// The median of the per-round ratios of two series measured in turns: the load of the machine at
// each moment touches both sides of a ratio alike.
inline double pairedRatio(const QList<double>& numerators, const QList<double>& denominators) {
    QList<double> ratios;
    for (int i = 0; i < numerators.size() && i < denominators.size(); ++i)
        if (denominators.at(i) > 0)
            ratios.append(numerators.at(i) / denominators.at(i));
    return median(ratios);
}

} // namespace Bench
