#pragma once

#include "platform/cloud/Provider.h"

#include <QString>

namespace Platform::Cloud {

// An SFTP server through libssh, signed in with a password or a private key. The server's host key
// is checked against the remembered one (SftpHostKeys) before any credential is sent.
class SftpProvider : public Provider {
public:
    // Signs in and requires the configuration's folder ("Path") on the server, and the container
    // inside it when one is named.
    ProviderResult check(const QMap<QString, QVariant>& config) override;
    // The folders inside the configuration's folder.
    ProviderResult listContainers(const QMap<QString, QVariant>& config) override;
    // The entries below the query's folder inside the configuration's folder (and inside its
    // container when one is named), as Provider::listing describes them, sorted by name. A link
    // counts as what it points at; a walk without a delimiter does not follow linked folders, so
    // a link cannot lead it round in a circle.
    ProviderResult listing(const QMap<QString, QVariant>& config, const ListingQuery& query) override;

    // "host:port" of a configuration, as results and the remembered host keys name the server.
    static QString serverName(const QMap<QString, QVariant>& config);
    // Port 22, with the keep-alive and proxy switches on.
    static QSharedPointer<KOR::Cloud::Info::Base> info(KOR::Cloud::Type type);

private:
    enum class Task { Check, List, Listing };
    static ProviderResult run(const QMap<QString, QVariant>& config, Task task,
                              const ListingQuery& query = {});
};

} // namespace Platform::Cloud
