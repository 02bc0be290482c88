#pragma once

#include <QMap>
#include <QString>

// The checks and store steps that the settings commands of both programs share. Each program
// keeps its own words and messages; what a value must be, and what the store then holds, is
// decided here once.
namespace ZUN::CLI::SettingRules {

// A thread count is a decimal number from 1 to 100.
bool acceptsThreadCount(const QString& text);
// The stored thread count; a stored count below 1 (none or a word included) is replaced by the
// default first.
qint64 storedThreadCount();

enum class QueueSize { Accepted, NotANumber, Negative };
QueueSize checkQueueSize(const QString& text);
// The stored queue size; a negative one is replaced by the default first.
qint64 storedQueueSize();

// A count or period that must be a 32-bit number of at least 1 (retries, their interval, the
// days logs are kept).
enum class PositiveNumber { Accepted, NotANumber, NotPositive };
PositiveNumber checkPositiveNumber(const QString& text, int* number);

// A proxy port is a 32-bit number from 0 to 65535.
enum class ProxyPort { Accepted, NotANumber, OutOfRange };
ProxyPort checkProxyPort(const QString& text, int* port);

// Checks the web interface ports that were given (an empty text is a port not given, read as -1):
// the http port from 1 to 65535 and the https port from 1 to 65534, each free on this machine,
// neither equal to the other nor to the stored port of the other connection. Returns the reason
// of the first refusal, without line end, or an empty text.
QString webAccessPortRefusal(const QString& httpText, const QString& httpsText, int* httpPort,
                             int* httpsPort);

// A notification address list as it is stored: blanks removed, ";" turned into ",".
QString normalisedAddresses(const QString& list);
// Asks the vendor's confirmation service about the list and says on the console that a
// confirmation mail was sent, when one was. False, after saying the service cannot be reached,
// when it did not answer; nothing must be stored then.
bool confirmAddresses(const QString& userName, const QString& list);

// The chunk folder the service uses when none is stored.
QString defaultChunkFolder();
enum class ChunkFolder { Ready, CannotCreate, CannotOpen };
// The folder for temporary chunks, absolute: the service resolves nothing against the caller's
// folder.
QString absoluteChunkFolder(const QString& path);
// Makes a missing folder, open to every user as /tmp is (sticky, so that no user can remove
// another's chunks), with its permissions set directly, never through a shell. An existing
// folder is taken as it is; a file in its place cannot be created.
ChunkFolder prepareChunkFolder(const QString& absolutePath);

// Stores the logging level (a negative one is no change) and the other logging values together.
// The level lives in the product configuration, the other values in the settings store: the level
// is written first and put back when the settings cannot be written, since putting it back writes
// a file of the size just written, which a full disk or a size limit lets through. False when
// nothing was stored.
bool storeLogging(int level, const QMap<QString, QString>& values);

} // namespace ZUN::CLI::SettingRules
