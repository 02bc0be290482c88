#pragma once

#include "CliRun.h"

#include <QSet>
#include <QString>

// The small state folder every run of the fault sweep starts from, made once by the programs
// themselves: the file-system accounts "Local" (with a backup set "Docs set" of one restore point)
// and "Spare", the backup plans "Docs", "Photos" and "Busy" (running, its worker stood in for by
// the test), the restore plan "R1", a thread count of 5. Beside it, outside the state folder, the
// sources of the plans, the accounts' folders and a configuration export of this state with
// "Photos" in it and a thread count of 9, which the state itself no longer has.
class FaultFixture {
public:
    FaultFixture();
    FaultFixture(const FaultFixture&) = delete;
    FaultFixture& operator=(const FaultFixture&) = delete;

    // An empty string when the fixture was made; otherwise which step failed.
    QString failure() const { return m_failure; }
    // Copies the state folder into the fresh run's and holds the running plan's run lock there.
    void prepare(CliRun& run) const;
    // Every id the fixture's files hold.
    QSet<QString> knownIds() const { return m_knownIds; }

    QString sources() const { return m_maker.tmp() + QStringLiteral("/data"); }
    QString spareFolder() const { return m_maker.tmp() + QStringLiteral("/new-store"); }
    QString exported() const { return m_maker.tmp() + QStringLiteral("/saved.zunconfiguration"); }

private:
    bool step(const QStringList& arguments);
    void addRepository();
    void markRunning(const QString& name);
    void collectIds();

    CliRun m_maker;
    QString m_failure;
    QSet<QString> m_knownIds;
};
