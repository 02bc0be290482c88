#pragma once

#include <QString>

namespace ZUN::Defines {

// The product's folders. Everything lives below one state folder: $ZUN_HOME, or
// $XDG_DATA_HOME/zunData (~/.local/share/zunData). The folder is created private (0700).
class AppPath {
public:
    static const AppPath& to();

    // Why the state folder cannot be used (it cannot be made or written, or none is known), as a
    // sentence naming the folder; empty when it can. The programs stop before any command then.
    QString problem() const { return m_problem; }

    QString root() const { return m_root; }
    QString config() const { return m_root + QStringLiteral("/config"); }
    QString plans() const { return m_root + QStringLiteral("/plans"); }
    QString accounts() const { return m_root + QStringLiteral("/accounts"); }
    QString share() const { return m_root + QStringLiteral("/share"); }
    QString logs() const { return m_root + QStringLiteral("/logs"); }
    QString db() const { return m_root + QStringLiteral("/db"); }
    QString service() const { return m_root + QStringLiteral("/service"); }

    QString zunDataConf() const { return config() + QStringLiteral("/zunData.conf"); }
    QString defaultSettings() const { return config() + QStringLiteral("/defaultSettings.conf"); }
    QString branding() const { return config() + QStringLiteral("/branding.json"); }
    QString proxy() const { return config() + QStringLiteral("/proxy.json"); }
    QString localKey() const { return config() + QStringLiteral("/local.key"); }
    // Certificates whose chains end here are trusted: an administrator's roots among them.
    QString trustedCertificate() const { return config() + QStringLiteral("/certs/trusted.pem"); }
    // The server certificates a user chose to trust at the prompt, each for itself alone.
    QString pinnedCertificate() const { return config() + QStringLiteral("/certs/pinned.pem"); }
    QString database() const { return db() + QStringLiteral("/zun.db"); }

private:
    AppPath();
    QString m_root;
    QString m_problem;
};

} // namespace ZUN::Defines
