#pragma once

#include <functional>

namespace Platform {

// Qt's default TLS configuration, which every connection of the process starts from, follows the
// peer verification of KOR::Core::GlobalConfig and the trusted set of the certificate cache.
// Setting up Qt's TLS layer loads OpenSSL and its cipher tables, and adding certificates to the
// system's authorities reads the whole system store: both cost more than most commands take, and
// most commands open no connection. So the configuration and the cache only record their values,
// and the code that opens a TLS connection calls apply() first. What the programs record (their
// trust settings and the service's store of trusted certificates) is itself read only then: they
// hand over how to record it, and the first apply() runs that once.
class TlsDefaults {
public:
    // Runs what recordBeforeFirstUse() was given, the first time only, then brings Qt's default
    // configuration up to date with the recorded values; does nothing more when neither changed
    // since the last call.
    static void apply();
    // What the first apply() runs before anything else; replaces what was given before and has
    // not run yet.
    static void recordBeforeFirstUse(std::function<void()> record);
};

} // namespace Platform
