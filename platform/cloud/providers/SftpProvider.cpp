/*
 * Signs in to an SFTP server and checks a folder there, lists the folders in it or lists its
 * entries. check(), listContainers() and listing() go through run(), which validates the
 * configuration, connects, has the host key verified, signs in, starts SFTP and then branches on
 * the task. Each step relies on the one before it, and the first failure becomes the result. The
 * libssh handles are held in smart pointers, so an early return releases them too. The libssh
 * functions are reached through the table from ssh(), which may be used only after run() has found
 * it loaded.
 */
#include "platform/cloud/providers/SftpProvider.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/providers/SftpHostKeys.h"
#include "platform/cloud/providers/SshLibrary.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace Platform::Cloud {

namespace {

namespace Net = KOR::Cloud::Config::Network;

// Used wherever the configuration names no port, so that the connection, the server's name and the
// range check in run() agree on the same one.
constexpr int DefaultPort = 22;
// Every network wait of libssh (connecting, each answer) ends after this many seconds.
constexpr long TimeoutSeconds = 30;
// A listing holds at most this many entries: a server that keeps sending names of a folder, or
// folders below folders, would otherwise fill the memory.
constexpr int MaxEntries = 100000;

QString tr(const char* text) {
    return QCoreApplication::translate("Cloud", text);
}

ProviderResult tooMany(const QString& path, const QString& server) {
    return ProviderResult::failure(
        tr("The folder %1 on the server holds more than %2 entries.").arg(path).arg(MaxEntries), server);
}

// libssh, opened at the first SFTP task of the process; run() stops before any other call when it
// cannot be.
const SshLibrary& ssh() {
    return SshLibrary::instance();
}

// The connection has to be closed while the session still exists, so the disconnect comes before
// the free. A session that never connected is only freed.
struct SessionDeleter {
    void operator()(ssh_session session) const {
        if (ssh().ssh_is_connected(session))
            ssh().ssh_disconnect(session);
        ssh().ssh_free(session);
    }
};
// A unique_ptr does not call its deleter for a null handle, so this and the deleters below need no
// null check of their own.
struct SftpDeleter {
    void operator()(sftp_session sftp) const { ssh().sftp_free(sftp); }
};
struct KeyDeleter {
    void operator()(ssh_key key) const { ssh().ssh_key_free(key); }
};
struct AttributesDeleter {
    void operator()(sftp_attributes attributes) const { ssh().sftp_attributes_free(attributes); }
};
struct DirectoryDeleter {
    void operator()(sftp_dir directory) const { ssh().sftp_closedir(directory); }
};
using Session = std::unique_ptr<ssh_session_struct, SessionDeleter>;
using Sftp = std::unique_ptr<sftp_session_struct, SftpDeleter>;
using Key = std::unique_ptr<ssh_key_struct, KeyDeleter>;
using Attributes = std::unique_ptr<sftp_attributes_struct, AttributesDeleter>;
using Directory = std::unique_ptr<sftp_dir_struct, DirectoryDeleter>;

// The text is copied into the QString, so a message built from it outlives the session that libssh
// keeps its error in.
QString sshError(ssh_session session) {
    return QString::fromUtf8(ssh().ssh_get_error(session));
}

// The "SHA256:..." fingerprint of the host key the server proved it holds; empty when it has none.
QString hostKeyFingerprint(ssh_session session) {
    ssh_key raw = nullptr;
    if (ssh().ssh_get_server_publickey(session, &raw) != SSH_OK)
        return QString();
    // Owns the key from here on, so the returns below release it.
    const Key key(raw);
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (ssh().ssh_get_publickey_hash(key.get(), SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0)
        return QString();
    char* text = ssh().ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    // The hash is released before the text is tested, so that both outcomes free it. The text is a
    // separate allocation and is freed once it has been copied.
    ssh().ssh_clean_pubkey_hash(&hash);
    if (!text)
        return QString();
    const QString fingerprint = QString::fromLatin1(text);
    ssh().ssh_string_free_char(text);
    return fingerprint;
}

// Expects a configuration run() has already validated: the cast of the port to unsigned relies on
// its being from 1 to 65535. The host is passed as configured, without the brackets serverName()
// adds. The chain stops at the first option libssh rejects, and run() then reports the session's
// error.
bool setOptions(ssh_session session, const QMap<QString, QVariant>& config) {
    const QByteArray host = config.value(Net::Address).toString().trimmed().toUtf8();
    const QByteArray user = config.value(Net::Sftp::User).toString().trimmed().toUtf8();
    const unsigned int port = static_cast<unsigned int>(config.value(Net::Port, DefaultPort).toInt());
    // libssh reads options through an untyped pointer, so the variable must have the type the
    // option expects: long for the timeout, unsigned int for the port.
    const long timeout = TimeoutSeconds;
    // Neither the configuration files nor the known-hosts files of this machine's users change how
    // the check connects: the host keys are SftpHostKeys' alone.
    const int processConfig = 0;
    const char* noFile = "/dev/null";
    return ssh().ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &processConfig) == SSH_OK &&
           ssh().ssh_options_set(session, SSH_OPTIONS_HOST, host.constData()) == SSH_OK &&
           ssh().ssh_options_set(session, SSH_OPTIONS_PORT, &port) == SSH_OK &&
           ssh().ssh_options_set(session, SSH_OPTIONS_USER, user.constData()) == SSH_OK &&
           ssh().ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout) == SSH_OK &&
           ssh().ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, noFile) == SSH_OK &&
           ssh().ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, noFile) == SSH_OK;
}

// Tries exactly one method. The presence of the private key entry chooses it, not its content: an
// empty key is an error and does not fall back to the password. The user name passed to libssh is
// null because setOptions() has already set it on the session.
ProviderResult signIn(ssh_session session, const QMap<QString, QVariant>& config, const QString& server) {
    const QString user = config.value(Net::Sftp::User).toString().trimmed();
    const QByteArray privateKey = config.value(Net::Sftp::PrivateKey).toByteArray();
    int answer = SSH_AUTH_ERROR;
    if (config.contains(Net::Sftp::PrivateKey)) {
        ssh_key raw = nullptr;
        if (privateKey.isEmpty() || ssh().ssh_pki_import_privkey_base64(privateKey.constData(), nullptr,
                                                                        nullptr, nullptr, &raw) != SSH_OK)
            return ProviderResult::failure(tr("The private key cannot be read: it is empty, protected by a "
                                              "passphrase or not a private key."),
                                           server);
        const Key key(raw);
        answer = ssh().ssh_userauth_publickey(session, nullptr, key.get());
    } else {
        const QByteArray password = config.value(Net::Sftp::Password).toString().toUtf8();
        answer = ssh().ssh_userauth_password(session, nullptr, password.constData());
    }
    if (answer == SSH_AUTH_SUCCESS)
        return ProviderResult::success(server);
    // A partial answer means the server accepted this method but wants another one as well. As no
    // second method is tried, it counts as a refusal. Other answers, such as a broken connection,
    // are reported in libssh's words without the CredentialsRefused code.
    if (answer == SSH_AUTH_DENIED || answer == SSH_AUTH_PARTIAL)
        return ProviderResult::failure(ErrorCode::CredentialsRefused,
                                       tr("The server %1 refused the sign-in of %2.").arg(server, user),
                                       server);
    return ProviderResult::failure(sshError(session), server);
}

// Success when `path` is a folder on the server.
ProviderResult requireFolder(sftp_session sftp, const QString& path, const QString& server) {
    const QByteArray name = path.toUtf8();
    // sftp_stat follows links, so a link to a folder passes as a folder.
    const Attributes attributes(ssh().sftp_stat(sftp, name.constData()));
    if (!attributes) {
        // Read at once, because the SFTP session holds only the status of its latest request.
        const int error = ssh().sftp_get_error(sftp);
        if (error == SSH_FX_NO_SUCH_FILE || error == SSH_FX_NO_SUCH_PATH)
            return ProviderResult::failure(tr("The folder %1 does not exist on the server.").arg(path),
                                           server);
        if (error == SSH_FX_PERMISSION_DENIED)
            return ProviderResult::failure(
                tr("The folder %1 on the server cannot be reached: permission denied.").arg(path), server);
        return ProviderResult::failure(
            tr("The folder %1 on the server cannot be reached (SFTP error %2).").arg(path).arg(error),
            server);
    }
    if (attributes->type != SSH_FILEXFER_TYPE_DIRECTORY)
        return ProviderResult::failure(tr("%1 on the server is not a folder.").arg(path), server);
    return ProviderResult::success(server);
}

// Collects the names of the direct subfolders, going by the type each directory entry carries.
// Unlike readFolder(), it does not look up what a link points at. The order is the one the server
// sends.
ProviderResult listFolders(sftp_session sftp, const QString& path, const QString& server) {
    const QByteArray name = path.toUtf8();
    const Directory directory(ssh().sftp_opendir(sftp, name.constData()));
    if (!directory)
        return ProviderResult::failure(tr("The folder %1 on the server cannot be read.").arg(path), server);
    ProviderResult result = ProviderResult::success(server);
    while (const Attributes entry{ssh().sftp_readdir(sftp, directory.get())}) {
        const QString entryName = QString::fromUtf8(entry->name);
        if (entry->type == SSH_FILEXFER_TYPE_DIRECTORY && entryName != QLatin1String(".") &&
            entryName != QLatin1String(".."))
            result.containers.append(QJsonObject{{QStringLiteral("Name"), entryName}});
        if (result.containers.size() >= MaxEntries)
            return tooMany(path, server);
    }
    // sftp_readdir returns null both at the end and on a failure. Without this test a listing cut
    // short by an error would pass for a complete one.
    if (!ssh().sftp_dir_eof(directory.get()))
        return ProviderResult::failure(tr("The folder %1 on the server cannot be read to its end.").arg(path),
                                       server);
    return result;
}

// One entry of a folder on the server; a link is described by what it points at.
struct RemoteEntry {
    QString name;
    bool folder = false;
    bool link = false;
    qint64 size = 0;
};

// The entries of the folder `path`, without "." and "..", sorted by name; false when the folder
// cannot be read to its end or holds more than room entries.
bool readFolder(sftp_session sftp, const QString& path, int room, QList<RemoteEntry>* entries) {
    const QByteArray name = path.toUtf8();
    const Directory directory(ssh().sftp_opendir(sftp, name.constData()));
    if (!directory)
        return false;
    while (const Attributes entry{ssh().sftp_readdir(sftp, directory.get())}) {
        RemoteEntry found;
        found.name = QString::fromUtf8(entry->name);
        if (found.name == QLatin1String(".") || found.name == QLatin1String(".."))
            continue;
        found.folder = entry->type == SSH_FILEXFER_TYPE_DIRECTORY;
        found.size = qint64(entry->size);
        if (entry->type == SSH_FILEXFER_TYPE_SYMLINK) {
            found.link = true;
            // The directory entry describes the link itself, so a second request through
            // sftp_stat, which follows links, fetches the type and size of the target. It needs
            // the path including the folder, as the entry holds only a name.
            const QByteArray target = (path + QLatin1Char('/') + found.name).toUtf8();
            // A link whose target is gone stays in the listing as an empty file.
            const Attributes resolved(ssh().sftp_stat(sftp, target.constData()));
            found.folder = resolved && resolved->type == SSH_FILEXFER_TYPE_DIRECTORY;
            found.size = resolved ? qint64(resolved->size) : 0;
        }
        entries->append(found);
        // Tested after the append, so an overfull folder leaves one entry more than room in the
        // list. The caller tells the two failures apart by that: with room 5, the sixth entry
        // returns false with a size of 6, while a read error leaves at most 5.
        if (entries->size() > room)
            return false;
    }
    if (!ssh().sftp_dir_eof(directory.get()))
        return false;
    // QString's operator< compares character codes, not the rules of a language, so the order does
    // not depend on the locale: "B" comes before "a".
    std::sort(entries->begin(), entries->end(),
              [](const RemoteEntry& a, const RemoteEntry& b) { return a.name < b.name; });
    return true;
}

// The size is stored as a double because JSON numbers in Qt are doubles; a folder is given size 0
// whatever the server reports.
QJsonObject listed(const QString& name, bool folder, qint64 size) {
    return QJsonObject{{QStringLiteral("Name"), name},
                       {QStringLiteral("IsFolder"), folder},
                       {QStringLiteral("Size"), folder ? 0.0 : double(size)}};
}

// Lists below the query's folder in one of two ways: with a delimiter the direct entries of that
// single folder, without one the files of the whole tree under it. The prefix is compared with the
// path below the query's folder, while the returned names also carry that folder in front.
ProviderResult listEntries(sftp_session sftp, const QString& top, const ListingQuery& query,
                           const QString& server) {
    QString folder = query.folder;
    // Slashes at both ends are dropped so that the joins below add exactly one. With "/a/b/" the
    // folder becomes "a/b", base "a/b/" and start top + "/a/b"; with "/" it becomes empty and the
    // listing starts at top itself.
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // Names are given relative to the top, as the other storages give them.
    const QString base = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    const QString start = folder.isEmpty() ? top : top + QLatin1Char('/') + folder;
    ProviderResult result = requireFolder(sftp, start, server);
    if (result.isError())
        return result;
    // A limit of 0 means no limit. Only entries already added to the result count towards it, not
    // those the prefix left out.
    const auto full = [&result, &query] { return query.limit != 0 && result.entries.size() >= query.limit; };
    // Turns a false from readFolder() into its message, so it must be given the same list and the
    // same room as that call.
    const auto unreadable = [&server](const QString& path, const QList<RemoteEntry>& read, int room) {
        if (read.size() > room)
            return tooMany(path, server);
        return ProviderResult::failure(tr("The folder %1 on the server cannot be read.").arg(path), server);
    };

    if (!query.delimiter.isEmpty()) {
        QList<RemoteEntry> entries;
        if (!readFolder(sftp, start, MaxEntries, &entries))
            return unreadable(start, entries, MaxEntries);
        for (const RemoteEntry& entry : qAsConst(entries)) {
            if (full())
                break;
            // For the folder "a" and the prefix "re", a subfolder "reports" matches by its bare
            // name and is returned as "a/reports/". The closing slash marks a folder in the name
            // as well.
            if (entry.name.startsWith(query.prefix))
                result.entries.append(
                    listed(base + entry.name + (entry.folder ? QStringLiteral("/") : QString()), entry.folder,
                           entry.size));
        }
        return result;
    }

    // Without a delimiter every file below the folder whose path there starts with the prefix.
    QList<QPair<QString, qint64>> files;
    // The queue of folders still to read, as paths below start. The empty string stands for start
    // itself and gets the walk going; subfolders join at the end, so no recursion is needed
    // however deep the tree is.
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString below = pending.takeFirst();
        const QString path = below.isEmpty() ? start : start + QLatin1Char('/') + below;
        QList<RemoteEntry> entries;
        // The limit covers the whole walk, files found and folders waiting together. With 99990
        // files and 5 folders waiting, the next folder may hold 5 entries. As an entry adds at
        // most one item to either list, their sum stays within MaxEntries.
        const int room = MaxEntries - int(files.size() + pending.size());
        if (!readFolder(sftp, path, room, &entries))
            return unreadable(path, entries, room);
        for (const RemoteEntry& entry : qAsConst(entries)) {
            const QString relative = below.isEmpty() ? entry.name : below + QLatin1Char('/') + entry.name;
            // A linked folder meets neither condition and is left out. The prefix is not applied
            // to folders, because files deeper down may still match: "a/r" does not fit the folder
            // "a", but it fits "a/r.txt" inside it.
            if (entry.folder && !entry.link)
                pending.append(relative);
            else if (!entry.folder && relative.startsWith(query.prefix))
                files.append({relative, entry.size});
        }
    }
    // The walk goes level by level, so "b.txt" is found before "a/x.txt". Sorting by path has to
    // come before the limit is applied, otherwise the limit would keep the files found first
    // instead of the first by name.
    std::sort(files.begin(), files.end());
    for (const auto& file : qAsConst(files)) {
        if (full())
            break;
        result.entries.append(listed(base + file.first, false, file.second));
    }
    return result;
}

} // namespace

QSharedPointer<KOR::Cloud::Info::Base> SftpProvider::info(KOR::Cloud::Type type) {
    return QSharedPointer<KOR::Cloud::Info::Sftp>::create(type, DefaultPort, true, true);
}

// Also the key under which SftpHostKeys remembers a server: a change to this format would make
// each known server look new, and its key would be accepted without comparison.
QString SftpProvider::serverName(const QMap<QString, QVariant>& config) {
    const QString address = config.value(Net::Address).toString().trimmed();
    const int port = config.value(Net::Port, DefaultPort).toInt();
    // An IPv6 address contains colons itself, so brackets keep it apart from the port: "::1" with
    // port 22 gives "[::1]:22".
    const QString host =
        address.contains(QLatin1Char(':')) ? QLatin1Char('[') + address + QLatin1Char(']') : address;
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

ProviderResult SftpProvider::check(const QMap<QString, QVariant>& config) {
    return run(config, Task::Check);
}

ProviderResult SftpProvider::listContainers(const QMap<QString, QVariant>& config) {
    return run(config, Task::List);
}

// An unsupported delimiter is refused before any connection is made. An empty one is allowed and
// asks for the walk through the whole tree.
ProviderResult SftpProvider::listing(const QMap<QString, QVariant>& config, const ListingQuery& query) {
    if (!query.delimiter.isEmpty() && query.delimiter != QLatin1String("/"))
        return ProviderResult::failure(
            tr("An SFTP server is listed by folders only; the delimiter %1 is not \"/\".")
                .arg(query.delimiter),
            serverName(config));
    return run(config, Task::Listing, query);
}

ProviderResult SftpProvider::run(const QMap<QString, QVariant>& config, Task task,
                                 const ListingQuery& query) {
    const QString server = serverName(config);
    const int port = config.value(Net::Port, DefaultPort).toInt();
    if (config.value(Net::Address).toString().trimmed().isEmpty())
        return ProviderResult::failure(tr("No server address given."), server);
    if (config.value(Net::Sftp::User).toString().trimmed().isEmpty())
        return ProviderResult::failure(tr("No user given."), server);
    // The default port applies only when the entry is missing. A value that is not a number
    // converts to 0 and is refused here.
    if (port < 1 || port > 65535)
        return ProviderResult::failure(tr("The port %1 is not a port from 1 to 65535.").arg(port), server);

    // If loading failed, the function pointers in the table are null, so this test must stay ahead
    // of the first libssh call.
    if (!ssh().isLoaded())
        return ProviderResult::failure(ssh().error, server);
    const Session session(ssh().ssh_new());
    if (!session)
        return ProviderResult::failure(tr("No SSH session can be made."), server);
    if (!setOptions(session.get(), config))
        return ProviderResult::failure(sshError(session.get()), server);
    if (ssh().ssh_connect(session.get()) != SSH_OK)
        return ProviderResult::failure(
            tr("The server %1 cannot be reached: %2").arg(server, sshError(session.get())), server);
    // The key is settled before the server sees a password or a key signature.
    ProviderResult result = SftpHostKeys::verify(server, hostKeyFingerprint(session.get()));
    if (result.isError())
        return result;
    result = signIn(session.get(), config, server);
    if (result.isError())
        return result;

    // Declared after the session and therefore destroyed before it, which is needed because the
    // SFTP handle works on a channel of that session.
    const Sftp sftp(ssh().sftp_new(session.get()));
    if (!sftp || ssh().sftp_init(sftp.get()) != SSH_OK)
        return ProviderResult::failure(
            tr("The server %1 offers no SFTP: %2").arg(server, sshError(session.get())), server);
    const QString folder = config.value(Net::Sftp::Path).toString().trimmed();
    // SFTP servers resolve a relative path from the directory the user starts in after sign-in, so
    // "." stands for that directory when no folder is configured.
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    result = requireFolder(sftp.get(), path, server);
    if (result.isError())
        return result;
    // Containers are the folders directly inside the configured one, so this task uses path and
    // ignores a container name. The other tasks go one level deeper when one is given: "data" with
    // the container "c1" becomes "data/c1".
    if (task == Task::List)
        return listFolders(sftp.get(), path, server);
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString();
    const QString inside = container.isEmpty() ? path : path + QLatin1Char('/') + container;
    if (task == Task::Listing)
        return listEntries(sftp.get(), inside, query, server);
    // Only the check is left here. Without a container, the success of the folder test above is
    // already the answer.
    if (!container.isEmpty())
        return requireFolder(sftp.get(), inside, server);
    return result;
}

} // namespace Platform::Cloud
