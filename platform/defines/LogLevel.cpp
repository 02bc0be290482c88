/*
 * Turns a given or stored number into one of four log levels and saves it back to the
 * configuration. Numbers pass through setLevel(), which drops those out of range.
 */
#include "platform/defines/LogLevel.h"

#include "platform/defines/ConfigurationFile.h"

namespace ZUN::Defines::Log {

namespace {
const QString Key = QStringLiteral("logLevel");
}

Level::Level(int level)
    : m_level(Low) {
    // m_level already holds Low, so a rejected number such as 7 leaves Low in place.
    setLevel(level);
}

Level Level::getFromDefault() {
    const QJsonValue stored = Platform::ConfigurationFile::value(Key);
    return Level(stored.isDouble() ? stored.toInt() : Low);
}

QStringList Level::names() {
    // A name's position is its level's number, so the order must match the enum.
    return {QStringLiteral("Disable"), QStringLiteral("Low"), QStringLiteral("High"),
            QStringLiteral("Debug")};
}

QString Level::toString(int level) {
    return names().value(level);
}

void Level::setLevel(int level) {
    if (level >= Disable && level <= Debug)
        m_level = level;
}

bool Level::saveToDefault() const {
    return Platform::ConfigurationFile::setValue(Key, m_level);
}

} // namespace ZUN::Defines::Log
