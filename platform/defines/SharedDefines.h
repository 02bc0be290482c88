#pragma once

#include <QJsonObject>
#include <QString>

namespace SHARED::defines {

// The product configuration (config/zunData.conf): mode, debug flag, log level, product texts and
// the addresses of the vendor's web services. ZUN_MODE (standalone | managed) overrides the mode.
namespace common {
bool is_standalone();
bool is_tav();
bool isDebug();
int logLevel();
QString product_id(int index = -1);
QString get_alias();
QString build_version();
QString hid();
// The whole configuration object, as read once per process (defaults where the file is missing).
QJsonObject configuration();
QString configurationValue(const QString& key);
// Whether a mode value names the managed mode: "managed" in any letter case, as Qt's
// case-insensitive comparison decides, but without the Unicode case tables it reads (no letter
// outside ASCII folds to one of its letters), which every start would otherwise load.
bool namesManagedMode(const QString& mode);
} // namespace common

namespace Path {
QString caCertificatesInfo();
namespace ETC::CONFIG::CERTS {
QString trustedCertificate();
}
namespace ETC::PLANS {
QString plans_root();
}
} // namespace Path

namespace soapNS {
namespace endpoints::standAlone {
QString report_issue();
}
namespace soapActions::standAlone {
QString report_issue();
}
} // namespace soapNS

} // namespace SHARED::defines
