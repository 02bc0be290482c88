#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace KOR::Network {

// One address of a network interface.
class HostAddress {
public:
    explicit HostAddress(const QHostAddress& address = QHostAddress())
        : m_address(address) {}

    bool isLoopback() const { return m_address.isLoopback(); }
    // The address family: 0 IPv4, 1 IPv6, as Qt numbers them.
    int protocol() const { return int(m_address.protocol()); }
    QString toString() const { return m_address.toString(); }

private:
    QHostAddress m_address;
};

// A network interface of this machine with its addresses, in the system's order.
class Interface {
public:
    static QList<Interface> allInterfaces();

    explicit Interface(const QList<HostAddress>& addresses = {})
        : m_addresses(addresses) {}
    QList<HostAddress> addresses() const { return m_addresses; }

private:
    QList<HostAddress> m_addresses;
};

} // namespace KOR::Network
