#pragma once

#include <QtGlobal>

namespace KOR::Network {

// Whether a local TCP port can be taken by a server on every address of this machine: true when
// nothing listens on it.
class CheckLocalPort {
public:
    explicit CheckLocalPort(quint16 port)
        : m_port(port) {}

    bool check() const;

private:
    quint16 m_port;
};

} // namespace KOR::Network
