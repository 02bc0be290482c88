#pragma once

namespace Platform {

// Qt's default TLS configuration, which every connection of the process starts from, follows the
// peer verification of KOR::Core::GlobalConfig and the trusted set of the certificate cache.
// Setting up Qt's TLS layer loads OpenSSL and its cipher tables, and adding certificates to the
// system's authorities reads the whole system store: both cost more than most commands take, and
// most commands open no connection. So the configuration and the cache only record their values,
// and the code that opens a TLS connection calls apply() first.
class TlsDefaults {
public:
    // Brings Qt's default configuration up to date with the recorded values; does nothing when
    // neither changed since the last call.
    static void apply();
};

} // namespace Platform
