#pragma once

#include "CliRun.h"
#include "HostileServer.h"
#include "platform/core/Sanitized.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

// The account checks of one program against the hostile storage server, one row per storage and
// mode: every run ends within its bound, prints the failure the mode is about, ends with the
// failure status and stays small.
class HostileChecks {
public:
    // One storage of the program, and how its account command points at a server.
    struct Storage {
        QString name;
        // The words of the account command that checks the account against server.
        std::function<QStringList(const HostileServer& server)> words;
        // The product configuration (config/zunData.conf) the storage needs, beyond the request
        // timeout the slow modes set.
        std::function<QJsonObject(const HostileServer& server)> configuration;
        // Its check asks for a listing in pages (the modes repeat and endless apply).
        bool pages = false;
        // What the storage calls its page token in a failure ("continuation token", ...).
        QString tokenName;
        // What it prints for an answer that is garbage or a web page where the protocol's answer
        // belongs (garbage, wrongtype).
        QString garbage;
        QString wrongType;
        // What it prints in the modes where it says something else than expected() tells.
        QMap<QString, QString> printed;
    };

    struct Outcome {
        bool finished = false;
        int status = -1;
        QString printed;
        qint64 peakKiB = 0;
    };

    // A row's own bound: far past what any mode needs, since each ends by the program's bounds.
    static constexpr int RunTimeoutMs = 240000;
    // The request timeout the modes silent and drip set, in seconds.
    static constexpr int SlowModeTimeoutSeconds = 1;
    // Under the address sanitizer, its shadow memory, quarantine and redzones come on top of what
    // the program holds, several times over for many small reads; an answer of 1 GiB held whole
    // still lies past the bound.
    static constexpr qint64 PeakLimitKiB = (Platform::AddressSanitized ? 900 : 100) * 1024;

    explicit HostileChecks(const QString& program);

    static QStringList modes();
    // Adds the QtTest rows "storage, mode" of every mode that applies to each storage, with the
    // columns "storage" (an index into storages) and "mode". With ZUN_HOSTILE_SHARD="k/n" in the
    // environment, only every n-th row from the k-th (counted from 0): ctest runs the n shards
    // side by side.
    static void addRows(const QList<Storage>& storages);

    // The server of the mode, started at its first use and kept for the rows after it.
    HostileServer& server(const QString& mode);
    Outcome run(const Storage& storage, const QString& mode);
    // The text the run must print for the mode; empty when only "a failure" can be said.
    static QString expected(const Storage& storage, const QString& mode);
    // Checks the outcome of a row of a mode other than "good" (QtTest's failure when it is
    // wrong) and notes it for the table.
    void verify(const Storage& storage, const QString& mode, const Outcome& outcome, int failureStatus);
    // Runs the row of a storage and a mode against its server and checks it: the mode "good"
    // must print `goodOutput` and succeed, every other mode end as verify() says.
    void check(const Storage& storage, const QString& mode, const QString& goodOutput, int failureStatus);
    // Notes a row's result for the table.
    void record(const QString& storage, const QString& mode, const QString& cell);
    // The table of storage x mode.
    QString table(const QList<Storage>& storages) const;

private:
    QString m_program;
    std::map<QString, std::unique_ptr<HostileServer>> m_servers;
    QMap<QString, QString> m_cells;
};
