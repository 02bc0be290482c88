/*
 * Loads libcrypto by its soname and fills a table of function pointers, which the process then
 * shares through instance(). The table is all or nothing: callers test isLoaded() before using a
 * pointer.
 */
#include "platform/crypt/CryptoLibrary.h"

#include "platform/core/OnDemandLibrary.h"

namespace SHARED::cryptNS {

QString CryptoLibrary::soname() {
    return QStringLiteral(ZUN_LIBCRYPTO_SONAME);
}

const CryptoLibrary& CryptoLibrary::instance() {
    // A failed load is kept too, so later calls do not try again.
    static const CryptoLibrary library = [] {
        const CryptoLibrary loaded = load(soname());
        // This must be the first call into the library, which otherwise initializes itself with
        // its exit handler.
        if (loaded.isLoaded())
            loaded.OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        return loaded;
    }();
    return library;
}

CryptoLibrary CryptoLibrary::load(const QString& soname) {
    CryptoLibrary table;
    Platform::OnDemandLibrary library(soname);
    // Each name is written once, so the function looked up is the one the pointer is declared as.
#define ZUN_RESOLVE(name) library.resolve(#name, table.name)
    const bool found =
        library.open() && ZUN_RESOLVE(OPENSSL_init_crypto) && ZUN_RESOLVE(EVP_CIPHER_CTX_new) &&
        ZUN_RESOLVE(EVP_CIPHER_CTX_free) && ZUN_RESOLVE(EVP_CIPHER_CTX_ctrl) &&
        ZUN_RESOLVE(EVP_aes_256_gcm) && ZUN_RESOLVE(EVP_EncryptInit_ex) && ZUN_RESOLVE(EVP_EncryptUpdate) &&
        ZUN_RESOLVE(EVP_EncryptFinal_ex) && ZUN_RESOLVE(EVP_DecryptInit_ex) &&
        ZUN_RESOLVE(EVP_DecryptUpdate) && ZUN_RESOLVE(EVP_DecryptFinal_ex) && ZUN_RESOLVE(RAND_bytes);
#undef ZUN_RESOLVE
    // The search stops at the first missing name; the reset drops the pointers already found. The
    // error is set afterwards, or the reset would clear it.
    if (!found)
        table = CryptoLibrary{};
    table.error = library.errorString();
    return table;
}

} // namespace SHARED::cryptNS
