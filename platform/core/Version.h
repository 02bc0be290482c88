#pragma once

#include <QString>

namespace KOR::Core {

class Version {
public:
    // The product version the programs were built as.
    static QString string() { return QStringLiteral(ZUN_VERSION); }
};

} // namespace KOR::Core
