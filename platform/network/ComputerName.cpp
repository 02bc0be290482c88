/*
 * Asks Qt for the machine's host name on each call.
 */
#include "platform/network/ComputerName.h"

#include <QSysInfo>

namespace KOR::Network {

QString ComputerName::name() {
    return QSysInfo::machineHostName();
}

} // namespace KOR::Network
