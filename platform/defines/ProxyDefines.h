#pragma once

#include <QString>

namespace ZUN::defines {

// The product's proxy record, kept in config/proxy.json (readable by its owner only). The password
// is kept in the form SHARED::cryptNS::encrypt_local_password gives when the record says so.
class ProxyDefines {
public:
    struct ProxySettings {
        bool enabled = false;
        QString address;
        int port = 0;
        bool useAuth = false;
        QString user;
        bool isPasswordEncrypted = false;
        QString password;
    };

    // The stored record; the empty record when none is stored or it cannot be read.
    static ProxySettings proxySettings();
    // False when the record could not be written, or the stored file cannot be read (it is then
    // left as it is).
    static bool setProxySettings(const ProxySettings& settings);
};

} // namespace ZUN::defines
