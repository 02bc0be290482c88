#include "platform/cloud/providers/SshLibrary.h"

#include "platform/core/OnDemandLibrary.h"
#include "platform/crypt/CryptoLibrary.h"

namespace Platform::Cloud {

QString SshLibrary::soname() {
    return QStringLiteral(ZUN_LIBSSH_SONAME);
}

const SshLibrary& SshLibrary::instance() {
    static const SshLibrary library = [] {
        // libssh starts libcrypto, which would ask for the library's clean-up at exit: told first to
        // leave it out, as before Qt's TLS starts it, so that no thread still ending loses its state.
        SHARED::cryptNS::CryptoLibrary::instance();
        return load(soname());
    }();
    return library;
}

SshLibrary SshLibrary::load(const QString& soname) {
    SshLibrary table;
    OnDemandLibrary library(soname);
    // Each name is written once, so the function looked up is the one the pointer is declared as.
#define ZUN_RESOLVE(name) library.resolve(#name, table.name)
    const bool found =
        library.open() && ZUN_RESOLVE(ssh_new) && ZUN_RESOLVE(ssh_free) && ZUN_RESOLVE(ssh_options_set) &&
        ZUN_RESOLVE(ssh_connect) && ZUN_RESOLVE(ssh_is_connected) && ZUN_RESOLVE(ssh_disconnect) &&
        ZUN_RESOLVE(ssh_get_error) && ZUN_RESOLVE(ssh_get_server_publickey) &&
        ZUN_RESOLVE(ssh_get_publickey_hash) && ZUN_RESOLVE(ssh_get_fingerprint_hash) &&
        ZUN_RESOLVE(ssh_clean_pubkey_hash) && ZUN_RESOLVE(ssh_string_free_char) &&
        ZUN_RESOLVE(ssh_key_free) && ZUN_RESOLVE(ssh_pki_import_privkey_base64) &&
        ZUN_RESOLVE(ssh_userauth_publickey) && ZUN_RESOLVE(ssh_userauth_password) && ZUN_RESOLVE(sftp_new) &&
        ZUN_RESOLVE(sftp_init) && ZUN_RESOLVE(sftp_free) && ZUN_RESOLVE(sftp_get_error) &&
        ZUN_RESOLVE(sftp_stat) && ZUN_RESOLVE(sftp_attributes_free) && ZUN_RESOLVE(sftp_opendir) &&
        ZUN_RESOLVE(sftp_readdir) && ZUN_RESOLVE(sftp_dir_eof) && ZUN_RESOLVE(sftp_closedir);
#undef ZUN_RESOLVE
    if (!found)
        table = SshLibrary{};
    table.error = library.errorString();
    return table;
}

} // namespace Platform::Cloud
