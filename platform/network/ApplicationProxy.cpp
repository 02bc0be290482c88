/*
 * Turns the stored proxy record into the default proxy of Qt's network classes in this process.
 * Without a readable record, an address and a non-zero type it returns early and leaves the
 * application proxy as it was.
 */
#include "platform/network/ApplicationProxy.h"

#include "platform/core/JsonFile.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"

#include <QJsonObject>
#include <QNetworkProxy>

namespace ZUN::Service {

void init_proxy() {
    QJsonObject record;
    if (Platform::JsonFile::read(ZUN::Defines::AppPath::to().proxy(), &record) !=
        Platform::JsonFile::Read::Ok)
        return;
    const QString address = record.value(QStringLiteral("Address")).toString();
    if (address.isEmpty() || record.value(QStringLiteral("Type")).toInt() == 0)
        return;
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, address,
                        static_cast<quint16>(record.value(QStringLiteral("Port")).toInt()));
    // Stored credentials stay out of the proxy while UseAuth is off.
    if (record.value(QStringLiteral("UseAuth")).toBool()) {
        proxy.setUser(record.value(QStringLiteral("User")).toString());
        QString password = record.value(QStringLiteral("Password")).toString();
        if (record.value(QStringLiteral("IsPasswordEncrypted")).toBool())
            password = SHARED::cryptNS::decrypt_local_password(password);
        proxy.setPassword(password);
    }
    // Comes last because Qt keeps a copy: later changes to the local object would not reach it.
    QNetworkProxy::setApplicationProxy(proxy);
}

} // namespace ZUN::Service
