#pragma once

#include <QString>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace SHARED::cryptNS {

// The functions of libcrypto that protect stored secrets. The programs open the library when a
// secret is first sealed or opened, not at every start: most commands never need it.
struct CryptoLibrary {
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
    // That library, loaded at the first call of the process.
    static const CryptoLibrary& instance();
    // The library `soname`, loaded now.
    static CryptoLibrary load(const QString& soname);
};

} // namespace SHARED::cryptNS
