// Runs 100 real zunV2 commands at once on one state folder (plan start, stop, list and details)
// and prints their latencies next to anchors measured in the same run: as many minimal Qt
// programs at once that wait as long as zunV2 waits before its command (bench/anchor/qt_wait),
// which is what the machine's load alone costs 100 program starts, and the same program linked
// with every library zunV2 links. It also shows one command alone and as many plan lists at once
// on an empty state folder (where no command waits for another). The batches run in rounds, in
// an order that turns each round, so that the anchors and the mix meet the same machine.
//
// Each start of the mix starts a plan of its own, whose run lasts a few seconds; each stop stops
// a plan of its own, started (untimed) just before the mix with a run that lasts until it is
// stopped, so that every start and every stop has something to do. Once every run's worker has
// recorded its end, every start must have exactly one session row, every successful run one
// restore point, each plan's record the result of its last session, and every file of the state
// folder must still read. The commands of the mix record their lock times (ZUN_LOCK_TIMES): the
// bench prints how long each kind of command and the runs' workers waited for the state's lock
// and held it, and what the slowest commands spent waiting in line, so that the figures show
// whether the lock or the machine sets the p99. It also prints the processor time a process of
// each group took (the runs' workers, which outlive their commands, included: the bench is the
// subreaper of its descendants).
//
//   bench_concurrency [--zunV2 PATH] [--commands N] [--rounds N] [--keep]
//
// The goals: p99 <= 1 s and max <= 2 s, with 0 lost updates, and a command of the mix at most
// 1.8x the processor time of the linked anchor. Processor time at that load is noisy: where
// valgrind is installed, the instructions of a plan list and a plan details on the mix's folder,
// and of the linked anchor, are printed beside it (callgrind, one run each, after the rounds). The program
// ends by itself: a command that takes more than 60 s is killed and counted as failed, and fails the bench.

#include "BenchSupport.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

constexpr int CommandLimitMs = 60000;

// How long a run lasts: one that the mix starts, and one that it stops, which outlasts the mix.
constexpr int MixRunMs = 3000;
constexpr int StoppedRunMs = 30000;
constexpr double CpuGoal = 1.8;

struct Options {
    QString program;
    int commands = 100;
    int rounds = 3;
    bool keep = false;
};

// The mix's commands by kind, in turns: two starts, a stop, a list, a details. The plans are
// those the starts start, then those the stops stop, one each.
int startsOf(const Options& options) {
    return (options.commands + 3) / 5 + (options.commands + 4) / 5;
}

int stopsOf(const Options& options) {
    return (options.commands + 2) / 5;
}

int plansOf(const Options& options) {
    return startsOf(options) + stopsOf(options);
}

struct Command {
    QStringList arguments;
    bool isStart = false;
    double seconds = 0;
    int status = -1;
    qint64 pid = 0;
    QByteArray out;
};

QString planName(int index) {
    return QStringLiteral("Plan %1").arg(index + 1);
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// A file-system account and the plans, each backing up a small folder of its own.
void prepare(const QString& home, const Options& options) {
    const QUuid account = QUuid::createUuid();
    const QJsonObject record{{QStringLiteral("ID"), account.toString()},
                             {QStringLiteral("DisplayName"), QStringLiteral("Disk")},
                             {QStringLiteral("Type"), 1},
                             {QStringLiteral("Prefix"), QString()},
                             {QStringLiteral("Profile"), QStringLiteral("bench")},
                             {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00Z")},
                             {QStringLiteral("DetailParams"), QJsonObject()}};
    writeFile(home + QStringLiteral("/accounts/") + account.toString().toLower() + QStringLiteral(".json"),
              QJsonDocument(record).toJson());
    for (int i = 0; i < plansOf(options); ++i) {
        const QString source = home + QStringLiteral("/../sources/%1").arg(i);
        for (int f = 0; f < 20; ++f)
            writeFile(source + QStringLiteral("/file%1.txt").arg(f), QByteArray(1024, 'a' + char(f)));
        ZUN::Info::Plan::BackupFile plan;
        const QUuid id = QUuid::createUuid();
        plan.setId(id);
        plan.setName(planName(i));
        plan.setIsArchive(true);
        plan.setStorage(account);
        plan.setItems({QDir::cleanPath(source)});
        writeFile(home + QStringLiteral("/plans/") + id.toString().toLower() + QStringLiteral(".zun"),
                  plan.toXml().toUtf8());
    }
}

// How long the runs started from now on last.
void setRunMs(const QString& home, int milliseconds) {
    writeFile(home + QStringLiteral("/service/script.json"),
              QStringLiteral("{\"runMs\": %1}").arg(milliseconds).toUtf8());
}

std::vector<Command> commandMix(const Options& options) {
    const int plans = plansOf(options);
    const int starts = startsOf(options);
    std::vector<Command> commands;
    int started = 0;
    int stopped = 0;
    for (int i = 0; i < options.commands; ++i) {
        Command command;
        switch (i % 5) {
        case 0:
        case 1:
            command.arguments = QStringList{QStringLiteral("plan"), QStringLiteral("start"),
                                            QStringLiteral("-n"), planName(started++)};
            command.isStart = true;
            break;
        case 2:
            command.arguments = QStringList{QStringLiteral("plan"), QStringLiteral("stop"),
                                            QStringLiteral("-n"), planName(starts + stopped++)};
            break;
        case 3:
            command.arguments =
                QStringList{QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")};
            break;
        default:
            command.arguments = QStringList{QStringLiteral("plan"), QStringLiteral("details"),
                                            QStringLiteral("-n"), planName(i % plans)};
            break;
        }
        commands.push_back(command);
    }
    return commands;
}

// The starts of the plans that the mix stops.
std::vector<Command> startsToStop(const Options& options) {
    std::vector<Command> commands;
    for (int i = 0; i < stopsOf(options); ++i) {
        Command command;
        command.arguments = QStringList{QStringLiteral("plan"), QStringLiteral("start"), QStringLiteral("-n"),
                                        planName(startsOf(options) + i)};
        command.isStart = true;
        commands.push_back(command);
    }
    return commands;
}

QProcessEnvironment environment(const QString& home, const QString& tmp) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUN_HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("USER"), QStringLiteral("bench"));
    env.remove(QStringLiteral("ZUN_MODE"));
    return env;
}

// Starts every command at once and waits, bounded, until all have ended.
void runTogether(std::vector<Command>& commands, const QString& program, const QProcessEnvironment& env) {
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<QElapsedTimer> clocks(commands.size());
    int running = int(commands.size());
    QEventLoop loop;
    for (size_t i = 0; i < commands.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        QObject::connect(process.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         [&, i](int code, QProcess::ExitStatus exit) {
                             commands[i].seconds = clocks[i].nsecsElapsed() / 1e9;
                             commands[i].status = exit == QProcess::NormalExit ? code : -1;
                             commands[i].out =
                                 processes[i]->readAllStandardOutput() + processes[i]->readAllStandardError();
                             if (--running == 0)
                                 loop.quit();
                         });
        processes.push_back(std::move(process));
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        clocks[i].start();
        processes[i]->start(program, commands[i].arguments);
        processes[i]->closeWriteChannel();
        commands[i].pid = processes[i]->processId();
    }
    QTimer::singleShot(CommandLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    for (size_t i = 0; i < commands.size(); ++i) {
        if (processes[i]->state() != QProcess::NotRunning) {
            processes[i]->kill();
            processes[i]->waitForFinished(5000);
            commands[i].seconds = CommandLimitMs / 1000.0;
            commands[i].status = -1;
        }
    }
}

double alone(const QString& program, const QProcessEnvironment& env) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(program, {QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
        process.closeWriteChannel();
        if (!process.waitForFinished(CommandLimitMs))
            process.kill();
        times.push_back(clock.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

rusage childrenUsage() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage;
}

// The user and system time of the children reaped between the two usages.
double cpuSeconds(const rusage& after, const rusage& before) {
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
           seconds(before.ru_stime);
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Figures figuresOf(const std::vector<Command>& commands) {
    std::vector<double> seconds;
    for (const Command& command : commands)
        seconds.push_back(command.seconds);
    return Figures{percentile(seconds, 0.5), percentile(seconds, 0.99),
                   *std::max_element(seconds.begin(), seconds.end())};
}

// The answer of one counting query, or -1 when the database cannot be read.
int count(const QString& path, const QString& statement) {
    int rows = -1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(statement, database);
            rows = query.next() ? query.value(0).toInt() : -1;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return rows;
}

// The result of each plan's latest session row, by plan id.
QHash<QString, int> lastResults(const QString& home) {
    QHash<QString, int> results;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        database.setDatabaseName(home + QStringLiteral("/db/zun.db"));
        if (database.open()) {
            QSqlQuery query(QStringLiteral("select plan_id, result from session_history order by id"),
                            database);
            while (query.next())
                results.insert(QUuid(query.value(0).toString()).toString().toLower(), query.value(1).toInt());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return results;
}

bool jsonObjectFile(const QString& path, QJsonObject* object = nullptr) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    if (object)
        *object = document.object();
    return true;
}

// Every file the commands write must still read: the state, the plans, the accounts, the queue of
// notifications and both databases.
QStringList unreadableFiles(const QString& home) {
    QStringList unreadable;
    if (!jsonObjectFile(home + QStringLiteral("/service/state.json")))
        unreadable << QStringLiteral("service/state.json");
    const QDir plans(home + QStringLiteral("/plans"));
    for (const QString& name : plans.entryList({QStringLiteral("*.zun")}, QDir::Files)) {
        QFile file(plans.filePath(name));
        const std::unique_ptr<ZUN::Info::Plan::Base> plan(
            file.open(QIODevice::ReadOnly)
                ? ZUN::Info::Plan::Factory::create(QString::fromUtf8(file.readAll()))
                : nullptr);
        if (!plan)
            unreadable << QStringLiteral("plans/") + name;
    }
    const QDir accounts(home + QStringLiteral("/accounts"));
    for (const QString& name : accounts.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (!jsonObjectFile(accounts.filePath(name)))
            unreadable << QStringLiteral("accounts/") + name;
    }
    QFile queue(home + QStringLiteral("/service/notifications.jsonl"));
    if (queue.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : queue.readAll().split('\n')) {
            if (!line.isEmpty() && !QJsonDocument::fromJson(line).isObject()) {
                unreadable << QStringLiteral("service/notifications.jsonl");
                break;
            }
        }
    }
    const QDir db(home + QStringLiteral("/db"));
    for (const QString& name : db.entryList({QStringLiteral("*.db")}, QDir::Files)) {
        bool ok = false;
        {
            QSqlDatabase database =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            database.setDatabaseName(db.filePath(name));
            if (database.open()) {
                QSqlQuery query(QStringLiteral("pragma integrity_check"), database);
                ok = query.next() && query.value(0).toString() == QLatin1String("ok");
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        if (!ok)
            unreadable << QStringLiteral("db/") + name;
    }
    return unreadable;
}

// The runs' workers are detached: they record their ends after the commands have returned. Waits
// until no plan is running any more, at most the command time-out.
bool waitForWorkers(const QString& home) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < CommandLimitMs) {
        QJsonObject state;
        if (jsonObjectFile(home + QStringLiteral("/service/state.json"), &state)) {
            bool running = false;
            const QJsonObject plans = state.value(QStringLiteral("plans")).toObject();
            for (auto it = plans.constBegin(); it != plans.constEnd(); ++it)
                running = running || it.value().toObject().contains(QStringLiteral("Run"));
            if (!running)
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// The runs' workers outlive the commands that start them; as the subreaper of its descendants
// the bench becomes their parent, so it reaps them once they end and counts their time. Returns
// how many it reaped, waiting at most the command time-out for the last of them.
int reapWorkers() {
    int reaped = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < CommandLimitMs) {
        const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
        if (pid > 0)
            ++reaped;
        else if (pid < 0)
            break;
        else
            QThread::msleep(20);
    }
    return reaped;
}

// How many commands of each kind ran, how many of them succeeded, and their median time.
void printKinds(const std::vector<Command>& commands) {
    std::printf("  by kind:");
    for (const QString& kind : {QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("list"),
                                QStringLiteral("details")}) {
        std::vector<double> seconds;
        int succeeded = 0;
        for (const Command& command : commands) {
            if (command.arguments.value(1) != kind)
                continue;
            seconds.push_back(command.seconds);
            succeeded += command.status == 0 ? 1 : 0;
        }
        if (!seconds.empty())
            std::printf(" %s %d (%d succeeded, median %.3f s);", qPrintable(kind), int(seconds.size()),
                        succeeded, percentile(seconds, 0.5));
    }
    std::printf("\n");
}

// One line of the lock times that the programs append (ZUN_LOCK_TIMES): which process took which
// lock, how long it waited in line and how long it held it (-1 when it gave up), in seconds.
struct LockTime {
    qint64 pid = 0;
    QString lock;
    double waited = 0;
    double held = 0;
};

std::vector<LockTime> readLockTimes(const QString& path) {
    std::vector<LockTime> times;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return times;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 4)
            continue;
        times.push_back(LockTime{words.at(0).toLongLong(),
                                 QFileInfo(QFile::decodeName(words.at(1))).fileName(),
                                 words.at(2).toLongLong() / 1e6,
                                 words.at(3).toLongLong() < 0 ? -1.0 : words.at(3).toLongLong() / 1e6});
    }
    return times;
}

// What a process of the mix is: the command's subcommand, or the worker of a run for a process
// that no command is (the programs' children).
QString kindOf(qint64 pid, const QHash<qint64, const Command*>& byPid) {
    const Command* command = byPid.value(pid);
    return command ? QStringLiteral("plan ") + command->arguments.value(1) : QStringLiteral("run worker");
}

// How long the processes of each kind waited for the state's lock and for the notification
// queue's, and held them; the sum of the holds is time that no two processes can share. Then the
// slowest commands, with the part of their time spent waiting in line.
void printLockTimes(const std::vector<LockTime>& times, const std::vector<Command>& commands) {
    QHash<qint64, const Command*> byPid;
    for (const Command& command : commands)
        byPid.insert(command.pid, &command);
    const QStringList locks{QStringLiteral("state.json.lock"), QStringLiteral("notifications.jsonl.lock")};
    const QStringList kinds{QStringLiteral("plan start"), QStringLiteral("plan stop"),
                            QStringLiteral("plan list"), QStringLiteral("plan details"),
                            QStringLiteral("run worker")};
    for (const QString& lock : locks) {
        double heldInAll = 0;
        int takes = 0;
        int refused = 0;
        for (const LockTime& time : times) {
            if (time.lock != lock)
                continue;
            if (time.held < 0) {
                ++refused;
                continue;
            }
            heldInAll += time.held;
            ++takes;
        }
        std::printf("  lock %s: taken %d times (%d given up), held %.3f s in all\n", qPrintable(lock), takes,
                    refused, heldInAll);
        if (takes == 0)
            continue;
        std::printf("    %-13s %5s  %-30s  %s\n", "by", "takes", "waited median / p99 / max (ms)",
                    "held median / p99 / max (ms)");
        for (const QString& kind : kinds) {
            std::vector<double> waited;
            std::vector<double> held;
            for (const LockTime& time : times) {
                if (time.lock == lock && time.held >= 0 && kindOf(time.pid, byPid) == kind) {
                    waited.push_back(time.waited * 1000);
                    held.push_back(time.held * 1000);
                }
            }
            if (waited.empty())
                continue;
            std::printf("    %-13s %5d  %7.1f / %7.1f / %7.1f        %6.1f / %6.1f / %6.1f\n",
                        qPrintable(kind), int(waited.size()), percentile(waited, 0.5),
                        percentile(waited, 0.99), *std::max_element(waited.begin(), waited.end()),
                        percentile(held, 0.5), percentile(held, 0.99),
                        *std::max_element(held.begin(), held.end()));
        }
    }
    std::vector<const Command*> slowest;
    for (const Command& command : commands)
        slowest.push_back(&command);
    std::sort(slowest.begin(), slowest.end(),
              [](const Command* a, const Command* b) { return a->seconds > b->seconds; });
    slowest.resize(std::min<size_t>(slowest.size(), 5));
    std::printf("  slowest commands: time, of it waiting for locks / holding them\n");
    for (const Command* command : slowest) {
        double waited = 0;
        double held = 0;
        for (const LockTime& time : times) {
            if (time.pid == command->pid && locks.contains(time.lock)) {
                waited += time.waited;
                held += std::max(0.0, time.held);
            }
        }
        std::printf("    %-13s %.3f s: %.3f s / %.3f s\n", qPrintable(kindOf(command->pid, byPid)),
                    command->seconds, waited, held);
    }
}

bool parse(int argc, char* argv[], Options* options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--zunV2") == 0 && hasValue)
            options->program = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--commands") == 0 && hasValue)
            options->commands = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rounds") == 0 && hasValue)
            options->rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0)
            options->keep = true;
        else
            return false;
    }
    return true;
}

// The commands of one kind of batch over every round, and the processor time their processes took.
struct Batch {
    std::vector<Command> commands;
    double cpu = 0;

    void add(const std::vector<Command>& round, double seconds) {
        commands.insert(commands.end(), round.begin(), round.end());
        cpu += seconds;
    }
    double cpuMsEach() const { return commands.empty() ? 0 : cpu * 1000 / double(commands.size()); }
};

// Runs the commands together, adds them to the batch and answers their processor time.
void runBatch(Batch& batch, std::vector<Command> commands, const QString& program,
              const QProcessEnvironment& env) {
    const rusage before = childrenUsage();
    runTogether(commands, program, env);
    batch.add(commands, cpuSeconds(childrenUsage(), before));
}

int failures(const std::vector<Command>& commands) {
    return int(
        std::count_if(commands.begin(), commands.end(), [](const Command& c) { return c.status == -1; }));
}

int successes(const std::vector<Command>& commands, const QString& kind) {
    return int(std::count_if(commands.begin(), commands.end(), [&kind](const Command& c) {
        return c.arguments.value(1) == kind && c.status == 0;
    }));
}

// The instructions of the mix's reading commands on its folder against those of the linked anchor,
// as the text beside the processor time; empty without valgrind.
QString instructionsText(const QString& program, const QString& linkedProgram, int plans) {
    const QString valgrind = BenchSupport::findValgrind();
    const double anchor = BenchSupport::instructions(valgrind, {linkedProgram});
    const double list = BenchSupport::instructions(
        valgrind, {program, QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
    const double details =
        BenchSupport::instructions(valgrind, {program, QStringLiteral("plan"), QStringLiteral("details"),
                                              QStringLiteral("-n"), planName(plans / 2)});
    if (anchor <= 0 || list <= 0 || details <= 0)
        return QString();
    using BenchSupport::fixed;
    return QStringLiteral("; instructions: plan list -b ") + fixed(list / 1e6, 2, " M (") +
           fixed(list / anchor, 2, "x), plan details -n ") + fixed(details / 1e6, 2, " M (") +
           fixed(details / anchor, 2, "x) to the linked anchor's ") + fixed(anchor / 1e6, 2, " M");
}

void printBatch(const char* what, const Figures& figures) {
    std::printf("  %-46s median %.3f s, p99 %.3f s, max %.3f s\n", what, figures.median, figures.p99,
                figures.max);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    Options options;
    options.program = QStringLiteral(ZUN_BIN_DIR "/zunV2");
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: bench_concurrency [--zunV2 PATH] [--commands N] [--rounds N] [--keep]\n");
        return 2;
    }
    if (!QFileInfo(options.program).isExecutable()) {
        std::fprintf(stderr, "bench_concurrency: %s is not a program; build zunV2 first\n",
                     qPrintable(options.program));
        return 2;
    }
    // The anchors: as many minimal Qt programs at once, each waiting what zunV2 waits before its
    // command, so that what the machine's load costs stands apart from what the commands do. The
    // same program linked with every library zunV2 links shows what loading them costs at that
    // load.
    const QString anchorProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("anchor/qt_wait"));
    const QString linkedProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("anchor/qt_wait_linked"));
    if (!QFileInfo(anchorProgram).isExecutable() || !QFileInfo(linkedProgram).isExecutable()) {
        std::fprintf(stderr, "bench_concurrency: build the anchors first (make bench)\n");
        return 2;
    }
    QTemporaryDir folder;
    folder.setAutoRemove(!options.keep);
    const QString home = folder.path() + QStringLiteral("/home");
    const QString tmp = folder.path() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    // The plan XML is written by this process's platform library, which works in the state folder.
    qputenv("ZUN_HOME", home.toUtf8());
    qputenv("TMPDIR", tmp.toUtf8());
    prepare(home, options);
    const QProcessEnvironment env = environment(home, tmp);
    const double single = alone(options.program, env);

    // As many plan lists at once on an empty state folder of their own, where no command waits
    // for another: what the commands cost without the locks.
    const QString emptyHome = folder.path() + QStringLiteral("/empty");
    QDir().mkpath(emptyHome);
    const QProcessEnvironment emptyEnv = environment(emptyHome, tmp);
    // Only the mix writes lock times: the other batches are of programs that do not.
    const QString lockTimesPath = folder.path() + QStringLiteral("/lock-times");
    QProcessEnvironment timedEnv = env;
    timedEnv.insert(QStringLiteral("ZUN_LOCK_TIMES"), lockTimesPath);

    Batch anchor, linked, lists, mix, stoppedStarts;
    double workersCpu = 0;
    int workers = 0;
    bool settled = true;
    for (int round = 0; round < options.rounds; ++round) {
        for (int slot = 0; slot < 4; ++slot) {
            switch ((round + slot) % 4) {
            case 0:
                runBatch(anchor, std::vector<Command>(size_t(options.commands)), anchorProgram, env);
                break;
            case 1:
                runBatch(linked, std::vector<Command>(size_t(options.commands)), linkedProgram, env);
                break;
            case 2: {
                std::vector<Command> round(size_t(options.commands));
                for (Command& command : round)
                    command.arguments =
                        QStringList{QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")};
                runBatch(lists, round, options.program, emptyEnv);
                break;
            }
            default: {
                setRunMs(home, StoppedRunMs);
                runBatch(stoppedStarts, startsToStop(options), options.program, env);
                setRunMs(home, MixRunMs);
                runBatch(mix, commandMix(options), options.program, timedEnv);
                const rusage afterMix = childrenUsage();
                settled = waitForWorkers(home) && settled;
                workers += reapWorkers();
                workersCpu += cpuSeconds(childrenUsage(), afterMix);
                break;
            }
            }
        }
    }

    const std::vector<Command>& commands = mix.commands;
    const int starts = successes(commands, QStringLiteral("start")) +
                       successes(stoppedStarts.commands, QStringLiteral("start"));
    const int failed = failures(commands) + failures(stoppedStarts.commands) + failures(lists.commands) +
                       failures(anchor.commands) + failures(linked.commands);
    QJsonObject state;
    jsonObjectFile(home + QStringLiteral("/service/state.json"), &state);
    int stillRunning = 0;
    int recordsBehind = 0;
    const QHash<QString, int> last = lastResults(home);
    const QJsonObject plans = state.value(QStringLiteral("plans")).toObject();
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        const QJsonObject record = it.value().toObject();
        if (record.contains(QStringLiteral("Run")))
            ++stillRunning;
        // A record whose last result is not that of the plan's latest session lost an update.
        if (last.contains(it.key()) &&
            record.value(QStringLiteral("LastRunStatus")).toInt() != last.value(it.key()))
            ++recordsBehind;
    }
    const int rows =
        count(home + QStringLiteral("/db/zun.db"), QStringLiteral("select count(*) from session_history"));
    const int succeeded =
        count(home + QStringLiteral("/db/zun.db"),
              QStringLiteral("select count(*) from session_history where result in (1, 2)"));
    const int points = count(home + QStringLiteral("/db/repository.db"),
                             QStringLiteral("select count(*) from restore_points"));
    const QStringList unreadable = unreadableFiles(home);

    const Figures mixFigures = figuresOf(commands);
    const Figures anchorFigures = figuresOf(anchor.commands);
    std::printf("%d concurrent zunV2 commands on one state folder (%d plans), %d rounds\n", options.commands,
                plansOf(options), options.rounds);
    std::printf("  one command alone:  %.3f s\n", single);
    printBatch(qPrintable(QStringLiteral("anchor, %1 minimal Qt programs at once:").arg(options.commands)),
               anchorFigures);
    printBatch("the same linked with zunV2's libraries:", figuresOf(linked.commands));
    printBatch(qPrintable(QStringLiteral("%1 plan lists at once on an empty folder:").arg(options.commands)),
               figuresOf(lists.commands));
    std::printf("  mix: median %.3f s (%.2fx the anchor's), p99 %.3f s (%.2fx), max %.3f s (%.2fx)\n",
                mixFigures.median, mixFigures.median / anchorFigures.median, mixFigures.p99,
                mixFigures.p99 / anchorFigures.p99, mixFigures.max, mixFigures.max / anchorFigures.max);
    std::printf(
        "  CPU (user + system) a process: anchor %.0f ms, linked anchor %.0f ms, empty-folder list %.0f ms, "
        "mix command %.0f ms, run worker %.0f ms (%d workers)\n",
        anchor.cpuMsEach(), linked.cpuMsEach(), lists.cpuMsEach(), mix.cpuMsEach(),
        workers > 0 ? workersCpu * 1000 / workers : 0.0, workers);
    std::printf("  CPU in all: anchor %.1f s, empty-folder lists %.1f s, mix %.1f s (commands %.1f s, "
                "workers %.1f s) on %d processors\n",
                anchor.cpu, lists.cpu, mix.cpu + workersCpu, mix.cpu, workersCpu,
                QThread::idealThreadCount());
    printKinds(commands);
    printLockTimes(readLockTimes(lockTimesPath), commands);
    std::printf("  commands killed after %d s: %d\n", CommandLimitMs / 1000, failed);
    const bool noLoss =
        settled && starts == rows && succeeded == points && stillRunning == 0 && recordsBehind == 0;
    std::printf(
        "  starts %d (of them %d before the mix, for its stops), session rows %d; successful runs %d, "
        "restore points %d; records behind their last session %d; runs left running %d\n",
        starts, successes(stoppedStarts.commands, QStringLiteral("start")), rows, succeeded, points,
        recordsBehind, stillRunning);
    std::printf("  files readable afterwards: %s\n",
                unreadable.isEmpty()
                    ? "all"
                    : qPrintable(QStringLiteral("NOT ") + unreadable.join(QStringLiteral(", "))));
    const int stops = int(std::count_if(commands.begin(), commands.end(), [](const Command& c) {
        return c.arguments.value(1) == QLatin1String("stop");
    }));
    std::printf("  stops that succeeded: %d of %d\n", successes(commands, QStringLiteral("stop")), stops);
    if (options.keep)
        std::printf("  state folder kept: %s\n", qPrintable(home));

    using BenchSupport::fixed;
    using BenchSupport::printGoal;
    const QString what = QStringLiteral("%1 zunV2 commands at once").arg(options.commands);
    printGoal(what + QStringLiteral(", p99"), fixed(mixFigures.p99, 3, " s"), QStringLiteral("<= 1 s"),
              mixFigures.p99 <= 1.0);
    printGoal(what + QStringLiteral(", max"), fixed(mixFigures.max, 3, " s"), QStringLiteral("<= 2 s"),
              mixFigures.max <= 2.0);
    // Each start without its session row (or a row of no start), each successful run without its
    // restore point, each record behind and each run left running is an update lost.
    const int lost = std::abs(starts - rows) + std::abs(succeeded - points) + recordsBehind + stillRunning;
    printGoal(what + QStringLiteral(", lost updates"),
              QStringLiteral("%1, %2 files unreadable%3")
                  .arg(lost)
                  .arg(unreadable.size())
                  .arg(settled ? QString() : QStringLiteral(", runs that did not end")),
              QStringLiteral("0"), noLoss && unreadable.isEmpty());
    const double cpuRatio = linked.cpuMsEach() > 0 ? mix.cpuMsEach() / linked.cpuMsEach() : 0;
    printGoal(what + QStringLiteral(", CPU a command"),
              fixed(mix.cpuMsEach(), 0, " ms, ") + fixed(cpuRatio, 2, "x the linked anchor's ") +
                  fixed(linked.cpuMsEach(), 0, " ms") +
                  instructionsText(options.program, linkedProgram, plansOf(options)),
              QStringLiteral("<= %1x").arg(CpuGoal), cpuRatio <= CpuGoal);
    // A goal not met is a figure; a command that was killed or did not end is a bench that did not run.
    return failed == 0 ? 0 : 1;
}
