#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace Platform {

// The optional test script service/script.json:
//   { "journal": true, "noManager": false, "noNotificationCenter": false,
//     "commands": { "<classic name or command id>": [ <step>, ... ] },
//     "notifications": [ { "type": "{uuid}", "message": {...}, "delay": ms }, ... ] }
// A step is applied to one request and then removed from the file, so a queue carries across runs:
//   {"status": 3, "message": "..."}  refused with the message (status 5: need retry)
//   {"error": true} | {"timeout": true}  the command signals error() or timeout()
//   {"malformed": true}   the reply is not a JSON object / the response is missing
//   {"wrongType": true}   the response is of another record type
//   {"notRegistered": true}  the command factory returns null for this request
//   {"data": {...}}        classic: a success reply with this data; the handler does not run
//   {"delay": ms}          may stand with any of the above, or alone for a normal answer; from 0
//                          to the command's time-out, any other value fails the request
class FaultScript {
public:
    explicit FaultScript(const QString& path);

    bool journalEnabled() const { return m_switches.value(QStringLiteral("journal")).toBool(); }
    bool noManager() const { return m_switches.value(QStringLiteral("noManager")).toBool(); }
    bool noNotificationCenter() const {
        return m_switches.value(QStringLiteral("noNotificationCenter")).toBool();
    }
    QJsonObject switches() const { return m_switches; }

    // The next step for the key, taken off its queue; an empty object when none is scripted.
    QJsonObject take(const QString& key);
    // The next step without taking it.
    QJsonObject peek(const QString& key) const;

private:
    // The steps queued for the key, read without a lock.
    QJsonArray queue(const QString& key) const;

    QString m_path;
    QJsonObject m_switches;
    bool m_present = false;
};

} // namespace Platform
