#pragma once

#include "common/SettingTable.h"

#include <QMap>
#include <QString>

// The checks and store steps that the settings commands of both programs share. Each program
// keeps its own words and messages; what a value must be, and what the store then holds, is
// decided here once.
namespace ZUN::CLI::SettingRules {

// What the rule of a plain setting's row makes of a value given on the command line.
struct RowVerdict {
    enum Outcome {
        Accepted,
        // Refused: the row's refusal text, then the line that says nothing was saved.
        Refused,
        // Refused with the row's refusal text alone.
        RefusedAlone,
        // A folder that could not be made, or not opened to every user once made.
        CannotCreate,
        CannotOpen,
    };
    Outcome outcome = Refused;
    // The text to store; for a folder its absolute path, also when it could not be made.
    QString stored;
};
// Checks a non-empty value of the row's setting, given in `unit`s of the store's unit (an amount's;
// any other value is taken in the store's unit). The unlimited words of a limit are taken in any
// letter case or only as written.
enum class Letters { AnyCase, AsWritten };
RowVerdict checkRowValue(const SettingRow& row, const QString& text, quint64 unit, Letters unlimitedWords);

// What a get shows of the row's setting: the value for its line, in `unit`s where it is an amount,
// or `other` for the row's other line (a limit that is unlimited; no stored folder, the value then
// the default folder). A count below its least is replaced in the store by the built-in value first.
struct RowShown {
    bool other = false;
    QString value;
    // An amount, in the store's unit.
    quint64 amount = 0;
};
RowShown shownRowValue(const SettingRow& row, quint64 unit);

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

// Stores the logging level (a negative one is no change) and the other logging values together.
// The level lives in the product configuration, the other values in the settings store: the level
// is written first and put back when the settings cannot be written, since putting it back writes
// a file of the size just written, which a full disk or a size limit lets through. False when
// nothing was stored.
bool storeLogging(int level, const QMap<QString, QString>& values);

} // namespace ZUN::CLI::SettingRules
