#pragma once

#include <QString>

namespace KOR::Network {

// The name of this computer on the network, as the programs show it and use it for defaults.
class ComputerName {
public:
    static QString name();
};

} // namespace KOR::Network
