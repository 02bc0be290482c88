#include "SealedElsewhere.h"

#include <QJsonObject>

void writeProxySealedElsewhere(CliRun& run) {
    run.writeJson(
        QStringLiteral("config/proxy.json"),
        QJsonObject{{QStringLiteral("Type"), 1},
                    {QStringLiteral("Address"), QStringLiteral("proxy.invalid")},
                    {QStringLiteral("Port"), 3128},
                    {QStringLiteral("UseAuth"), true},
                    {QStringLiteral("User"), QStringLiteral("relay")},
                    {QStringLiteral("IsPasswordEncrypted"), true},
                    {QStringLiteral("Password"),
                     QStringLiteral("enc1:") + QString::fromLatin1(QByteArray(40, 'Z').toBase64())}});
}
