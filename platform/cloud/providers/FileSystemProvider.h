#pragma once

#include "platform/cloud/Provider.h"

namespace Platform::Cloud {

// Folders on a local or mounted file system. The configuration names the folder under "Path"
// (KOR::Cloud::Config::Network::Sftp::Path has the same text); its sub-folders are the containers.
class FileSystemProvider : public Provider {
public:
    // The folder is absolute, exists, is a folder, and a file can be made in it; a container
    // named in the configuration is a sub-folder of it.
    ProviderResult check(const QMap<QString, QVariant>& config) override;
    ProviderResult listContainers(const QMap<QString, QVariant>& config) override;
    // Below the folder (and the container, when the configuration names one): with the delimiter
    // "/" the entries of that folder, without one every file below it; names are paths from the
    // folder's top. Other delimiters are refused: folders are the only roll-up a file system has.
    ProviderResult listing(const QMap<QString, QVariant>& config, const ListingQuery& query) override;

    // The folder of an account's backups below its folder (`folder` ends with "/"): "ZUN_" and the
    // backup prefix. Empty for a prefix that starts with "/" (a path where a name belongs) or has a
    // ".." part (which leads out of the account's folder).
    static QString backupFolder(const QString& folder, const QString& prefix);

private:
    static ProviderResult checkFolder(const QString& path);
};

} // namespace Platform::Cloud
