#pragma once

#include "platform/network/Certificate.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace ZUN::CLI {

// TLS set-up of the programs and the service's store of trusted certificates. init() and
// updateSslCertificateCache() run once at start-up; the account commands use the rest when a
// storage endpoint presents a certificate that is not trusted yet. The service requests wait in a
// local event loop.
class Ssl {
public:
    // Hands the trust paths, the peer-verification flag and (standalone) the retry settings to the
    // core library's configuration. Call it before any network activity.
    static void init();
    // Loads the service's trusted and pinned certificates into the process's certificate cache.
    static void updateSslCertificateCache();
    // The certificate chain that the endpoint presents; empty on any failure (printed).
    static QList<KOR::Network::Ssl::Certificate> loadSslCertificate(const QString& endpoint);
    // The description of one certificate for a user who decides whether to trust it.
    static QString showSslCertificate(const KOR::Network::Ssl::Certificate& certificate);
    // Asks the service to trust the certificate as a root, and so every certificate it signs;
    // reload the cache afterwards.
    static void addSslCertificateToStorage(const KOR::Network::Ssl::Certificate& certificate);
    // Asks the service to trust a server's own certificate for itself alone: a peer that presents
    // it is accepted although its chain does not verify, nothing it signs is. This is what the
    // trust prompt stores. Reload the cache afterwards.
    static void pinSslCertificate(const KOR::Network::Ssl::Certificate& certificate);
    // The certificates of the service's store, in its order; empty on any failure (logged).
    static QList<KOR::Network::Ssl::Certificate> listSslCertificates();

    // Peers are verified unless the IgnoreSSL setting says "true" (in any letter case).
    static bool verifyPeer(const QString& ignoreSslSetting);
    // Upper-case hexadecimal digits, two per byte, separated by colons.
    static QString fingerprintText(const QByteArray& digest);
    // A certificate name made fit to be one component of a file name: no separators, no control
    // characters, never "." or "..", never empty, at most MaxFileNameBytes bytes of UTF-8.
    static QString safeFileName(const QString& commonName);
    static constexpr int MaxFileNameBytes = 200;

private:
    // Sends one classic command and waits for it. Without params the request goes as the
    // library prepared it. On failure the text says why.
    static bool request(const QString& name, const QJsonObject* params, QJsonObject* data, QString* error,
                        bool* made);
};

} // namespace ZUN::CLI
