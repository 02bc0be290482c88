#pragma once

#include "cli-classic/account/BaseHttp.h"

namespace Cli::Account {

// Backblaze B2: an application key id and key; the bucket is named by its name or its id, and
// both are kept.
class BackBlaze : public BaseHttp {
    Q_DECLARE_TR_FUNCTIONS(BackBlaze)

public:
    explicit BackBlaze(int type);

    QString helpString() const override;
    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

protected:
    bool checkOptions(const QMap<QString, QString>& options) override;
    bool parse(const QMap<QString, QString>& options) override;
    // The listing names each bucket "name|id".
    bool checkContainer() override;

private:
    QString keyId;
    QString applicationKey;
    QString containerId;
};

} // namespace Cli::Account
