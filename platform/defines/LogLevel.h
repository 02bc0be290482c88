#pragma once

#include <QString>
#include <QStringList>

namespace ZUN::Defines::Log {

// The product's logging level as the configuration keeps it ("logLevel" of config/zunData.conf):
// 0 Disable, 1 Low (the default), 2 High, 3 Debug.
class Level {
public:
    enum { Disable = 0, Low = 1, High = 2, Debug = 3 };

    explicit Level(int level = Low);

    // The stored level; Low when none or an unknown one is stored.
    static Level getFromDefault();
    static QStringList names();
    // The name of a level; empty for a number that names none.
    static QString toString(int level);

    int level() const { return m_level; }
    QString toString() const { return toString(m_level); }
    // Ignores a number that names no level.
    void setLevel(int level);
    bool saveToDefault() const;

private:
    int m_level;
};

} // namespace ZUN::Defines::Log
