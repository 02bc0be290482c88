/*
 * Builds the process-wide configuration and answers questions from it. load() layers three
 * sources, each over the one before: built-in defaults, the stored file, then ZUN_MODE.
 * configuration() keeps the result for the life of the process, so a value saved later through
 * ConfigurationFile is not seen here until the next start. hid() and the path functions work
 * without that object.
 */
#include "platform/defines/SharedDefines.h"

#include "platform/core/JsonFile.h"
#include "platform/core/Version.h"
#include "platform/defines/AppPath.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>

namespace SHARED::defines {

namespace {

QJsonObject defaults() {
    return QJsonObject{
        {QStringLiteral("mode"), QStringLiteral("standalone")},
        {QStringLiteral("debug"), false},
        {QStringLiteral("logLevel"), 1},
        {QStringLiteral("productId"), QStringLiteral("ZUN-LINUX")},
        {QStringLiteral("alias"), QStringLiteral("zun")},
        {QStringLiteral("supportEmail"), QStringLiteral("support@example.com")},
        {QStringLiteral("reportIssueUrl"), QStringLiteral("https://127.0.0.1:9/ReportIssue")},
        {QStringLiteral("reportIssueAction"), QStringLiteral("SubmitNotRegistered5")},
        {QStringLiteral("productInfoUrl"), QStringLiteral("https://127.0.0.1:9/version.json")},
        {QStringLiteral("emailConfirmUrl"), QStringLiteral("https://127.0.0.1:9/EmailConfirm")},
        // The OAuth client of the installed application that signs in to Google Cloud Storage.
        {QStringLiteral("GoogleClientId"),
         QStringLiteral("408157230684-q3wkx8rnap2hyz7tfc0muj4bdel9so1v.apps.googleusercontent.com")},
        {QStringLiteral("GoogleClientSecret"), QStringLiteral("X-mqrBZd4hw-t2Rc9vnfyoKe")},
    };
}

QJsonObject load() {
    QJsonObject config = defaults();
    const QString path = ZUN::Defines::AppPath::to().zunDataConf();
    QJsonObject stored;
    switch (Platform::JsonFile::read(path, &stored)) {
    case Platform::JsonFile::Read::Ok:
        // Stored keys replace defaults one at a time, so a file holding only "logLevel": 3 still
        // gets the other defaults, and keys without a default are kept.
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            config.insert(it.key(), it.value());
        break;
    case Platform::JsonFile::Read::Missing:
        // Written before ZUN_MODE is applied, so the override is not part of what is stored here.
        // If the write fails, the process still runs on the defaults.
        Platform::JsonFile::writeAtomic(path, config);
        break;
    case Platform::JsonFile::Read::Unreadable:
        // The defaults serve in memory and the file is left as it is.
        break;
    }
    const QString mode = qEnvironmentVariable("ZUN_MODE");
    if (!mode.isEmpty())
        config.insert(QStringLiteral("mode"), mode);
    return config;
}

} // namespace

namespace common {

QJsonObject configuration() {
    // A local static is initialised once even when several threads arrive together, so load() does
    // not run twice.
    static const QJsonObject config = load();
    return config;
}

QString configurationValue(const QString& key) {
    // Going through QVariant turns numbers and switches into text as well: false gives "false". A
    // missing key gives an empty string.
    return configuration().value(key).toVariant().toString();
}

bool namesManagedMode(const QString& mode) {
    const char managed[] = "managed";
    // sizeof counts the closing zero, so 8 - 1 = 7 letters are required. The test also keeps the
    // index below within the array.
    if (mode.size() != int(sizeof managed) - 1)
        return false;
    for (int i = 0; i < mode.size(); ++i) {
        const char16_t letter = mode.at(i).unicode();
        // Setting bit 0x20 lowers an ASCII capital: 'M' is 0x4D and becomes 0x6D, while 'm' stays
        // 0x6D. No other ASCII code gives 0x6D, so digits and signs cannot match.
        if (letter >= 0x80 || (letter | 0x20) != managed[i])
            return false;
    }
    return true;
}

bool is_standalone() {
    // Any mode that does not name the managed one counts as standalone, an empty or misspelt one
    // included.
    return !namesManagedMode(configurationValue(QStringLiteral("mode")));
}

bool is_tav() {
    return !is_standalone();
}

bool isDebug() {
    return configuration().value(QStringLiteral("debug")).toBool();
}

int logLevel() {
    return configuration().value(QStringLiteral("logLevel")).toInt(1);
}

QString product_id(int) {
    return configurationValue(QStringLiteral("productId"));
}

QString get_alias() {
    return configurationValue(QStringLiteral("alias"));
}

QString build_version() {
    return KOR::Core::Version::string();
}

QString hid() {
    QFile machineId(QStringLiteral("/etc/machine-id"));
    QByteArray seed = QSysInfo::machineUniqueId();
    // The file is opened only when Qt finds no machine id. The host name comes last, and an id
    // made from it changes when the machine is renamed.
    if (seed.isEmpty() && machineId.open(QIODevice::ReadOnly))
        seed = machineId.readAll().trimmed();
    if (seed.isEmpty())
        seed = QSysInfo::machineHostName().toUtf8();
    // Hashing gives the id one shape whatever the seed: SHA-256 makes 64 hex digits, of which the
    // first 32 are kept.
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace common

namespace Path {
QString caCertificatesInfo() {
    return ZUN::Defines::AppPath::to().config() + QStringLiteral("/certs/ca-info.json");
}
namespace ETC::CONFIG::CERTS {
QString trustedCertificate() {
    return ZUN::Defines::AppPath::to().trustedCertificate();
}
} // namespace ETC::CONFIG::CERTS
namespace ETC::PLANS {
// With a closing slash: callers name a plan's file as plans_root() followed by "{id}.zun".
QString plans_root() {
    return ZUN::Defines::AppPath::to().plans() + QLatin1Char('/');
}
} // namespace ETC::PLANS
} // namespace Path

namespace soapNS {
namespace endpoints::standAlone {
QString report_issue() {
    return common::configurationValue(QStringLiteral("reportIssueUrl"));
}
} // namespace endpoints::standAlone
namespace soapActions::standAlone {
QString report_issue() {
    return common::configurationValue(QStringLiteral("reportIssueAction"));
}
} // namespace soapActions::standAlone
} // namespace soapNS

} // namespace SHARED::defines
