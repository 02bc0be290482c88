#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The settings store as the settings tests of both programs see it.
namespace SettingsStoreFixture {

// The settings file as it is on disk, so that a test sees what reached it.
QJsonObject storedFile();
// The text of a key in the settings file; "<missing>" when the file holds no such key.
QString storedText(const QString& key);
// Puts back every built-in value that differs, in memory or on disk.
void resetStore();
// The settings the proxy and notification rows change from: a manual proxy at old.example:3128
// with the user "olduser" and the encrypted password "oldpass"; the address old@example.com
// with the user name "old user". False when the store refused them.
bool storeOldProxy();
bool storeOldNotification();
// A port nothing listens on that no earlier call of this process gave: the kernel hands a closed
// port out again, and a port an earlier row stored must not come back as a new one.
int freePort();
// For the web access rows: stores two such ports as the web access ports and puts them, and a
// third, in place of HTTP, HTTPS and FREE in a row's line and stored values. The built-in ports lie
// in the range the kernel hands out to other programs' connections, so a row that checks them for
// being free could fail while another test runs. False when the store refused them.
bool placeWebAccessPorts(QString* line, QStringList* stored);

// What one run of a settings command printed, and whether it reported a failure (nothing when it
// reported neither failure nor success).
struct CommandRun {
    QString out;
    std::optional<bool> failed;
};
using Command = std::function<CommandRun(const QStringList& words)>;
// A row of settings that one command stores together, some in the settings file and the logging
// level in the product's file: from `preset`, the command run with the words of `line` under a
// file size limit that the settings file does not fit fails with `failedOut` and leaves both files
// as they were; run without the limit, it prints `storedOut`, each key of `stored` holds its text
// and the logging level is `logLevel`. LOGS in the texts stands for a fresh logs folder, and HTTP,
// HTTPS and FREE for ports as placeWebAccessPorts() gives them. A failed check ends the test.
void checkStoredTogether(const Command& command, const QMap<QString, QString>& preset, QString line,
                         QString failedOut, QString storedOut, const QMap<QString, QString>& stored,
                         int logLevel);

} // namespace SettingsStoreFixture

// Makes every write of a file fail, for root as well: its lock file is a folder.
class RefusedWrites {
public:
    explicit RefusedWrites(const QString& file);
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    QString m_lock;
};
