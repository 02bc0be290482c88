#pragma once

#include "platform/cloud/ProviderResult.h"

#include <QString>

namespace Platform::Cloud {

// The host keys of the SFTP servers this machine has checked, kept in the state folder as one
// SHA-256 fingerprint per "host:port". A server's key is accepted the first time the server is
// reached and remembered; from then on only that key is accepted, so that a changed or
// impersonated server is refused before it is handed a password or a key signature.
class SftpHostKeys {
public:
    // The file of the remembered keys.
    static QString path();

    // Success when `fingerprint` ("SHA256:...") is the remembered key of `server`, or when the
    // server has none remembered yet (it is then remembered); otherwise the refusal naming the
    // offered key's fingerprint.
    static ProviderResult verify(const QString& server, const QString& fingerprint);
};

} // namespace Platform::Cloud
