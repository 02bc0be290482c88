/*
 * Decides whether a text given for a setting can be taken, which string the store is to hold for
 * it, and how a stored string is shown again. checkRowValue() and shownRowValue() both branch on
 * the kind in the row's rule, so a new kind needs a case in each. An accepted row value is only
 * returned, not stored, yet some steps have effects: checking a folder may create it, and showing
 * a count may rewrite the store. Ports, addresses and logging values have checks or store steps of
 * their own outside the rows.
 */
#include "common/SettingRules.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/LogLevel.h"
#include "platform/network/CheckLocalPort.h"
#include "platform/network/EmailAddressesConfirmed.h"
#include "platform/product/ProviderDefines.h"
#include "platform/settings/DefaultSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ZUN::CLI::SettingRules {

namespace {

// Free functions have no tr() of their own; translations are looked up under this context name, so
// renaming it loses them.
QString tr(const char* text) {
    return QCoreApplication::translate("SettingRules", text);
}

constexpr int LargestPort = 65535;
// The service keeps the port above the https port for itself.
constexpr int LargestHttpsPort = 65534;

// -1 for a port not given; a given text that is no number reads as 0 and is refused by its range.
int givenPort(const QString& text) {
    return text.isEmpty() ? -1 : text.toInt();
}

// The folder for temporary chunks, absolute: the service resolves nothing against the caller's
// folder.
QString absoluteChunkFolder(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

enum class ChunkFolder { Ready, CannotCreate, CannotOpen };

// Makes a missing folder, open to every user as /tmp is (sticky, so that no user can remove
// another's chunks), with its permissions set directly, never through a shell. An existing
// folder is taken as it is; a file in its place cannot be created.
ChunkFolder prepareChunkFolder(const QString& absolutePath) {
    const QFileInfo folder(absolutePath);
    if (folder.exists())
        return folder.isDir() ? ChunkFolder::Ready : ChunkFolder::CannotCreate;
    if (!QDir().mkpath(absolutePath))
        return ChunkFolder::CannotCreate;
    // The mode given at creation is cut by the umask, while chmod sets it exactly, here 1777 in
    // octal. Only the last folder of the path gets it; parents made on the way keep their default
    // mode.
    if (::chmod(QFile::encodeName(absolutePath).constData(), S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX) != 0)
        return ChunkFolder::CannotOpen;
    return ChunkFolder::Ready;
}

RowVerdict verdict(RowVerdict::Outcome outcome, const QString& stored = QString()) {
    RowVerdict verdict;
    verdict.outcome = outcome;
    verdict.stored = stored;
    return verdict;
}

RowVerdict accepted(const QString& stored) {
    return verdict(RowVerdict::Accepted, stored);
}

// The absolute path goes into the failing verdicts too, so that a message can name the folder. An
// accepted folder exists from here on, even if the caller then stores nothing.
RowVerdict folderVerdict(const QString& text) {
    const QString path = absoluteChunkFolder(text);
    switch (prepareChunkFolder(path)) {
    case ChunkFolder::CannotCreate:
        return verdict(RowVerdict::CannotCreate, path);
    case ChunkFolder::CannotOpen:
        return verdict(RowVerdict::CannotOpen, path);
    case ChunkFolder::Ready:
        break;
    }
    return accepted(path);
}

// The command line speaks yes and no, the store true and false; shownRowValue() turns them back. A
// typed "true" is refused.
RowVerdict switchVerdict(const QString& text) {
    const QString word = text.toLower();
    if (word == QLatin1String("yes"))
        return accepted(QStringLiteral("true"));
    if (word == QLatin1String("no"))
        return accepted(QStringLiteral("false"));
    return verdict(RowVerdict::Refused);
}

RowVerdict limitVerdict(const QString& text, Letters unlimitedWords) {
    const QString word = unlimitedWords == Letters::AnyCase ? text.toLower() : text;
    if (word == QLatin1String("u") || word == QLatin1String("unlimited"))
        return accepted(QStringLiteral("-1"));
    // A negative number fails the unsigned parse, so -1 cannot be typed for unlimited. 0 is
    // accepted as typed, and shownRowValue() later shows it as unlimited.
    bool ok = false;
    text.toULongLong(&ok);
    return ok ? accepted(text) : verdict(RowVerdict::Refused);
}

// The range is checked in the unit the value is given in, before it is multiplied: a huge number
// must not wrap around into the range.
RowVerdict amountVerdict(const SettingRule& rule, const QString& text, quint64 unit) {
    bool ok = false;
    const quint64 amount = text.toULongLong(&ok);
    // The least is rounded up and the most down, so that no accepted amount leaves the range once
    // multiplied. With a unit of 1048576, a least of 5242880 gives (5242880 + 1048575) / 1048576 =
    // 5, and a most of 5368709120 gives 5120: 4 and 5121 are refused. The unit must not be 0.
    const quint64 least = (quint64(rule.least) + unit - 1) / unit;
    if (!ok || amount < least || amount > rule.most / unit)
        return verdict(RowVerdict::Refused);
    return accepted(unit == 1 ? text : QString::number(amount * unit));
}

RowVerdict countVerdict(const SettingRule& rule, const QString& text) {
    bool ok = false;
    const qint64 count = text.toLongLong(&ok);
    // Has to come before the general refusal, which would catch the same count. With a least of 0
    // and belowLeastAlone set, -1 ends here, while "abc" is no number and gets the plain refusal.
    if (ok && count < rule.least && rule.belowLeastAlone)
        return verdict(RowVerdict::RefusedAlone);
    // The test for a positive count keeps a negative one from becoming huge in the cast, which
    // matters to a rule whose least is negative.
    if (!ok || count < rule.least || (count > 0 && quint64(count) > rule.most))
        return verdict(RowVerdict::Refused);
    return accepted(text);
}

} // namespace

RowVerdict checkRowValue(const SettingRow& row, const QString& text, quint64 unit, Letters unlimitedWords) {
    switch (row.rule.kind) {
    case SettingKind::Switch:
        return switchVerdict(text);
    case SettingKind::Limit:
        return limitVerdict(text, unlimitedWords);
    case SettingKind::Amount:
        return amountVerdict(row.rule, text, unit);
    case SettingKind::Count:
        return countVerdict(row.rule, text);
    case SettingKind::Folder:
        return folderVerdict(text);
    // Such a setting has no plain value to check and ends in the refusal below. Without a default
    // case the compiler can warn about a kind that is left out.
    case SettingKind::OwnClass:
        break;
    }
    return verdict(RowVerdict::Refused);
}

RowShown shownRowValue(const SettingRow& row, quint64 unit) {
    const QString stored = ZUN::DefaultSettings::get(row.key);
    RowShown shown;
    switch (row.rule.kind) {
    case SettingKind::Switch:
        // Anything other than "true" in any letter case, an empty value included, shows as no.
        shown.value =
            stored.toLower() == QLatin1String("true") ? QStringLiteral("yes") : QStringLiteral("no");
        break;
    case SettingKind::Limit: {
        const qint64 limit = stored.toLongLong();
        // An empty or unreadable stored value parses as 0 and so shows as unlimited, like the
        // stored -1.
        shown.other = limit <= 0;
        shown.value = QString::number(limit);
        break;
    }
    case SettingKind::Amount:
        shown.amount = stored.toULongLong();
        // Division drops the remainder: 5767168 bytes in units of 1048576 show as 5. The exact
        // figure stays in `amount`.
        shown.value = QString::number(shown.amount / unit);
        break;
    case SettingKind::Count: {
        qint64 count = stored.toLongLong();
        // Unreadable text counts as 0 here, so it is replaced where the least is 1 but shown as 0
        // where the least is 0. The value is read again after the reset, and one above the rule's
        // most is shown unchanged.
        if (count < row.rule.least) {
            ZUN::DefaultSettings::set(row.key, ZUN::DefaultSettings::builtInValue(row.key));
            count = ZUN::DefaultSettings::get(row.key).toLongLong();
        }
        shown.value = QString::number(count);
        break;
    }
    case SettingKind::Folder:
        // The default folder is only shown; the store stays empty.
        shown.other = stored.isEmpty();
        shown.value = shown.other ? defaultChunkFolder() : stored;
        break;
    case SettingKind::OwnClass:
        break;
    }
    return shown;
}

PositiveNumber checkPositiveNumber(const QString& text, int* number) {
    bool ok = false;
    *number = text.toInt(&ok);
    // `number` has been written by now even when the text is refused. A value too large for an
    // int, such as 3000000000, counts as not a number.
    if (!ok)
        return PositiveNumber::NotANumber;
    return *number < 1 ? PositiveNumber::NotPositive : PositiveNumber::Accepted;
}

ProxyPort checkProxyPort(const QString& text, int* port) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        return ProxyPort::NotANumber;
    // 0 is allowed, unlike for the web interface ports. `port` keeps its old value on either
    // refusal.
    if (number < 0 || number > LargestPort)
        return ProxyPort::OutOfRange;
    *port = number;
    return ProxyPort::Accepted;
}

QString webAccessPortRefusal(const QString& httpText, const QString& httpsText, int* httpPort,
                             int* httpsPort) {
    *httpPort = givenPort(httpText);
    *httpsPort = givenPort(httpsText);
    if (*httpPort != -1) {
        // The range must be checked before the cast to 16 bits below, where 65536 would turn into
        // 0 and a different port would be probed.
        if (*httpPort < 1 || *httpPort > LargestPort)
            return tr("Port %1 is invalid").arg(*httpPort);
        if (!KOR::Network::CheckLocalPort(quint16(*httpPort)).check())
            return tr("Port %1 is already in use").arg(*httpPort);
    }
    if (*httpsPort != -1) {
        if (*httpsPort < 1 || *httpsPort > LargestHttpsPort)
            return tr("Port number %1 is invalid").arg(*httpsPort);
        if (!KOR::Network::CheckLocalPort(quint16(*httpsPort)).check())
            return tr("Port number %1 is already in use").arg(*httpsPort);
    }
    if (*httpPort == -1 && *httpsPort == -1)
        return QString();
    // Both being -1 was handled above, so equal values here are two real ports.
    if (*httpPort == *httpsPort)
        return tr("The ports you specify are the same");
    // The stored port counts even when both ports are being changed, so exchanging the two stored
    // ports in one call is refused.
    if (*httpPort != -1 && ZUN::DefaultSettings::getWebAccessHttpsPort().toInt() == *httpPort)
        return tr("The port you specify is the same as the https connection port");
    if (*httpsPort != -1 && ZUN::DefaultSettings::getWebAccessHttpPort().toInt() == *httpsPort)
        return tr("The port you specify is the same as the http connection port");
    return QString();
}

QString normalisedAddresses(const QString& list) {
    QString text = list;
    // Only the space character is removed; tabs stay. "a; b" becomes "a,b".
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    return text;
}

bool confirmAddresses(const QString& userName, const QString& list) {
    ZUN::SOAP::EmailAddressesConfirmed confirmation;
    // The request has to be made first, as the status read below belongs to it.
    const bool sent = confirmation.isAllowed(userName, list);
    QTextStream& out = KOR::KorDebug("").output();
    if (confirmation.responseStatus() != 200) {
        out << tr("Cannot reach %1 email service, check connection and try again")
                   .arg(ZUN::defines::ProviderDefines::ProviderName());
        return false;
    }
    if (sent)
        out << tr("Confirmation email is sent to \"") << list
            << tr("\". Please check your email to confirm your registration. \nYou will not receive "
                  "notification "
                  "until you confirm your email address.\n");
    // True also when the service answered but sent no mail; only the message is left out then.
    return true;
}

QString defaultChunkFolder() {
    return QStringLiteral("/tmp/") + ZUN::defines::ProviderDefines::DisplayName() + QStringLiteral("/Plans/");
}

bool storeLogging(int level, const QMap<QString, QString>& values) {
    using ZUN::Defines::Log::Level;
    // Read before anything is written, since it is what the level is put back to.
    const Level before = Level::getFromDefault();
    if (level >= 0 && !Level(level).saveToDefault())
        return false;
    // With no other values the settings store is not touched, and saving the level alone is
    // success.
    if (values.isEmpty() || ZUN::DefaultSettings::instance()->setValues(values))
        return true;
    // An unchanged level needs no undoing. If putting it back fails, the new level remains
    // although false is returned, and the warning is the only trace of it.
    if (level >= 0 && !before.saveToDefault())
        KOR::KorDebug("ZUN").warning() << "The logging level cannot be put back to" << before.toString();
    return false;
}

} // namespace ZUN::CLI::SettingRules
