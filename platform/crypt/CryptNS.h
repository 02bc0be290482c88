#pragma once

#include <QByteArray>
#include <QString>

namespace SHARED::cryptNS {

// Protects stored secrets (account and proxy passwords) with AES-256-GCM under a random key that
// each installation makes on first use (config/local.key, readable by its owner only). The text
// form is "enc1:" followed by Base64 of nonce, cipher text and tag.
QString encrypt_local_password(const QString& plain);
// The clear text, or a null text when the input is not a text this installation encrypted.
QString decrypt_local_password(const QString& encrypted, bool* ok = nullptr);
bool is_encrypted(const QString& text);

// Encrypts bytes for the vendor's report service with the same scheme.
QByteArray encrypt_report(const QByteArray& plain);

} // namespace SHARED::cryptNS
