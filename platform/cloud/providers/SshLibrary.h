#pragma once

#include <QString>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace Platform::Cloud {

// The functions of libssh that SftpProvider uses. The programs open the library when they first
// reach an SFTP server, not at every start: most commands never do.
struct SshLibrary {
    decltype(&::ssh_new) ssh_new = nullptr;
    decltype(&::ssh_free) ssh_free = nullptr;
    decltype(&::ssh_options_set) ssh_options_set = nullptr;
    decltype(&::ssh_connect) ssh_connect = nullptr;
    decltype(&::ssh_is_connected) ssh_is_connected = nullptr;
    decltype(&::ssh_disconnect) ssh_disconnect = nullptr;
    decltype(&::ssh_get_error) ssh_get_error = nullptr;
    decltype(&::ssh_get_server_publickey) ssh_get_server_publickey = nullptr;
    decltype(&::ssh_get_publickey_hash) ssh_get_publickey_hash = nullptr;
    decltype(&::ssh_get_fingerprint_hash) ssh_get_fingerprint_hash = nullptr;
    decltype(&::ssh_clean_pubkey_hash) ssh_clean_pubkey_hash = nullptr;
    decltype(&::ssh_string_free_char) ssh_string_free_char = nullptr;
    decltype(&::ssh_key_free) ssh_key_free = nullptr;
    decltype(&::ssh_pki_import_privkey_base64) ssh_pki_import_privkey_base64 = nullptr;
    decltype(&::ssh_userauth_publickey) ssh_userauth_publickey = nullptr;
    decltype(&::ssh_userauth_password) ssh_userauth_password = nullptr;
    decltype(&::sftp_new) sftp_new = nullptr;
    decltype(&::sftp_init) sftp_init = nullptr;
    decltype(&::sftp_free) sftp_free = nullptr;
    decltype(&::sftp_get_error) sftp_get_error = nullptr;
    decltype(&::sftp_stat) sftp_stat = nullptr;
    decltype(&::sftp_attributes_free) sftp_attributes_free = nullptr;
    decltype(&::sftp_opendir) sftp_opendir = nullptr;
    decltype(&::sftp_readdir) sftp_readdir = nullptr;
    decltype(&::sftp_dir_eof) sftp_dir_eof = nullptr;
    decltype(&::sftp_closedir) sftp_closedir = nullptr;
    // Empty when every function was found; otherwise what failed, naming the library.
    QString error;

    bool isLoaded() const { return error.isEmpty(); }

    // The soname of the library the build was checked against.
    static QString soname();
    // That library, loaded at the first call of the process.
    static const SshLibrary& instance();
    // The library `soname`, loaded now.
    static SshLibrary load(const QString& soname);
};

} // namespace Platform::Cloud
