#include "platform/network/CheckLocalPort.h"

#include <QTcpServer>

namespace KOR::Network {

bool CheckLocalPort::check() const {
    // Listening is the only sure test: a port that another server holds on any address refuses it.
    QTcpServer server;
    const bool free = server.listen(QHostAddress::Any, m_port);
    server.close();
    return free;
}

} // namespace KOR::Network
