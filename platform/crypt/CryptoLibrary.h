#pragma once

#include <QString>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace SHARED::cryptNS {

// The functions of libcrypto that protect stored secrets. The programs open the library when a
// secret is first sealed or opened, or before their first TLS connection, not at every start: most
// commands never need it.
struct CryptoLibrary {
    decltype(&::OPENSSL_init_crypto) OPENSSL_init_crypto = nullptr;
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free = nullptr;
    decltype(&::EVP_CIPHER_CTX_ctrl) EVP_CIPHER_CTX_ctrl = nullptr;
    decltype(&::EVP_aes_256_gcm) EVP_aes_256_gcm = nullptr;
    decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex = nullptr;
    decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate = nullptr;
    decltype(&::EVP_EncryptFinal_ex) EVP_EncryptFinal_ex = nullptr;
    decltype(&::EVP_DecryptInit_ex) EVP_DecryptInit_ex = nullptr;
    decltype(&::EVP_DecryptUpdate) EVP_DecryptUpdate = nullptr;
    decltype(&::EVP_DecryptFinal_ex) EVP_DecryptFinal_ex = nullptr;
    decltype(&::RAND_bytes) RAND_bytes = nullptr;
    // Empty when every function was found; otherwise what failed, naming the library.
    QString error;

    bool isLoaded() const { return error.isEmpty(); }

    // The soname of the library the build was checked against.
    static QString soname();
    // That library, loaded at the first call of the process, and told to leave its clean-up at exit
    // out. That clean-up frees the state of the exiting thread alone and drops every other
    // thread's: Qt's network thread, which a request's manager ends as it goes, may still be ending
    // then, and what it held is lost, which the leak check of the sanitized build reports. Without
    // it each thread's state goes with its thread, and the rest with the process.
    static const CryptoLibrary& instance();
    // The library `soname`, loaded now.
    static CryptoLibrary load(const QString& soname);
};

} // namespace SHARED::cryptNS
