#include "platform/network/TlsDefaults.h"

#include "platform/core/GlobalConfig.h"
#include "platform/crypt/CryptoLibrary.h"
#include "platform/network/SslCertificateCache.h"

#include <QMutex>
#include <QSslConfiguration>

#include <utility>

namespace Platform {

namespace {

struct Applied {
    QMutex mutex;
    bool done = false;
    quint64 configChange = 0;
    quint64 cacheChange = 0;
    bool addedTrusted = false;
    // Read once: the system store does not change while a command runs.
    QList<QSslCertificate> systemAuthorities;
    bool systemLoaded = false;
    std::function<void()> beforeFirstUse;
};

Applied& applied() {
    static Applied state;
    return state;
}

} // namespace

void TlsDefaults::recordBeforeFirstUse(std::function<void()> record) {
    Applied& state = applied();
    QMutexLocker lock(&state.mutex);
    state.beforeFirstUse = std::move(record);
}

void TlsDefaults::apply() {
    // Before Qt's TLS first starts libcrypto, which would ask for the library's clean-up at exit.
    SHARED::cryptNS::CryptoLibrary::instance();
    std::function<void()> record;
    {
        Applied& state = applied();
        QMutexLocker lock(&state.mutex);
        record = std::exchange(state.beforeFirstUse, nullptr);
    }
    // Outside the lock: recording changes the configuration and the cache that the rest reads.
    if (record)
        record();
    const KOR::Core::GlobalConfig* config = KOR::Core::GlobalConfig::instance();
    KOR::Network::Ssl::SslCertificateCache* cache = KOR::Network::Ssl::SslCertificateCache::instance();
    Applied& state = applied();
    QMutexLocker lock(&state.mutex);
    if (state.done && state.configChange == config->changes() && state.cacheChange == cache->changes())
        return;

    QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
    // Until the configuration is first given a value, Qt's own default verification stays.
    if (config->changes() != 0)
        defaults.setPeerVerifyMode(config->verifyPeer() ? QSslSocket::VerifyPeer : QSslSocket::VerifyNone);

    const QList<QSslCertificate> trusted =
        config->useCertificateCache() ? cache->certificates() : QList<QSslCertificate>();
    // With nothing of ours to add, the authorities stay Qt's, which reads the system store only
    // for the certificates a handshake asks for. Once ours were added, the list must be set back.
    if (!trusted.isEmpty() || state.addedTrusted) {
        if (!state.systemLoaded) {
            state.systemAuthorities = QSslConfiguration::systemCaCertificates();
            state.systemLoaded = true;
        }
        defaults.setCaCertificates(state.systemAuthorities + trusted);
        state.addedTrusted = !trusted.isEmpty();
    }
    QSslConfiguration::setDefaultConfiguration(defaults);

    state.done = true;
    state.configChange = config->changes();
    state.cacheChange = cache->changes();
}

} // namespace Platform
