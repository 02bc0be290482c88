#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

// Runs the real zunV2 and zun against a state folder of its own. Each object is one hermetic
// installation: a temporary $ZUN_HOME (optionally copied from a fixture) and TMPDIR, a fixed
// locale, time zone and user, and shortened fixed waits.
class CliRun {
public:
    struct Result {
        QByteArray out;
        QByteArray err;
        int status = -1;
        bool finished = false;
        QString stdoutText() const { return QString::fromUtf8(out); }
    };

    explicit CliRun(const QString& fixture = QString());
    ~CliRun();
    CliRun(const CliRun&) = delete;
    CliRun& operator=(const CliRun&) = delete;

    QString home() const { return m_home.path() + QStringLiteral("/home"); }
    QString tmp() const { return m_home.path() + QStringLiteral("/tmp"); }
    QString path(const QString& relative) const { return home() + QLatin1Char('/') + relative; }

    // Turns the journal on and sets the rest of the fault script (service/script.json).
    void setScript(const QJsonObject& script);
    // Queues scripted outcomes for one command name or id.
    void script(const QString& command, const QJsonArray& steps);
    void setEnv(const QString& name, const QString& value) { m_env.insert(name, value); }
    void unsetEnv(const QString& name) { m_env.remove(name); }
    void writeFile(const QString& relative, const QByteArray& content) const;
    void writeJson(const QString& relative, const QJsonObject& object) const;
    QByteArray readFile(const QString& relative) const;
    // A file-system storage account as the service stores it; returns its braced id.
    QString addAccount(const QString& name, int type = 1, const QJsonObject& details = QJsonObject(),
                       const QString& id = QString()) const;

    Result zunV2(const QStringList& arguments, const QByteArray& input = QByteArray(), int timeoutMs = 30000);
    Result zun(const QStringList& arguments, const QByteArray& input = QByteArray(), int timeoutMs = 30000);
    Result run(const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs);
    // As zunV2() and zun(), with words given as bytes that need not be UTF-8 text. QProcess passes
    // only text, so bash puts each word together again from $'\xHH' escapes and execs the program.
    Result zunV2Bytes(const QList<QByteArray>& words, const QByteArray& input = QByteArray(),
                      int timeoutMs = 30000);
    Result zunBytes(const QList<QByteArray>& words, const QByteArray& input = QByteArray(),
                    int timeoutMs = 30000);
    Result runBytes(const QString& program, const QList<QByteArray>& words, const QByteArray& input,
                    int timeoutMs);
    // Runs zun until its standard output satisfies `enough` (checked at each new output), then
    // sends it SIGINT and waits for its end, as a user ends a command that follows the service.
    Result zunInterrupted(const QStringList& arguments, const std::function<bool(const QByteArray&)>& enough,
                          int timeoutMs = 30000);

    // Runs zunV2 or zun (`program`) until the service's journal holds a request named `request`,
    // then sends it `signalNumber` and waits for its end, as a user ends a command while the
    // service carries a request out. The journal must be on (setScript()).
    Result signalledAt(const QString& program, const QStringList& arguments, const QString& request,
                       int signalNumber, int timeoutMs = 30000);
    // The same, with the signal sent once `waiting` holds (asked at each turn while the program
    // runs): a storage server that has received the program's request, a request in the journal.
    Result signalledWhen(const QString& program, const QStringList& arguments,
                         const std::function<bool()>& waiting, int signalNumber, int timeoutMs = 30000);

    // Requests the service received, one object each: {"kind", "name", "fields"}.
    QJsonArray journal() const;
    QStringList journalNames() const;
    // The second-generation requests and the plan saves, in order: the start-up's classic
    // queries left out.
    QStringList planRequestNames() const;
    QJsonObject state() const;

    // Stands in for the live worker of a stored run: holds the run's lock (service/runs/{token}.lock)
    // as long as this object lives, as a worker holds it to its end.
    bool holdRunLock(const QString& token);

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QJsonObject m_script;
    std::vector<int> m_heldLocks;
};

// The program's own path in the build tree.
QString programPath(const QString& name);

// The second-generation requests of the runs so far, in order.
QStringList v2Names(const CliRun& run);
// The fields of the last request of that name the service received; empty when there was none.
QJsonObject lastFields(const CliRun& run, const QString& name);
// The zunV2 run ended and printed its welcome and then exactly `expected`, compared line by line
// so that a failure names the first line that differs; the whole output is logged then.
void compareOutput(const CliRun::Result& r, const QString& expected);
