/*
 * Copies Qt's list of network interfaces into this namespace's own types; an interface without
 * addresses stays in the result with an empty list.
 */
#include "platform/network/NetworkInterface.h"

#include <QNetworkInterface>

namespace KOR::Network {

QList<Interface> Interface::allInterfaces() {
    QList<Interface> interfaces;
    for (const QNetworkInterface& system : QNetworkInterface::allInterfaces()) {
        QList<HostAddress> addresses;
        for (const QNetworkAddressEntry& entry : system.addressEntries())
            addresses.append(HostAddress(entry.ip()));
        interfaces.append(Interface(addresses));
    }
    return interfaces;
}

} // namespace KOR::Network
