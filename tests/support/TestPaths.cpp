#include "TestPaths.h"

namespace TestPaths {

QString binaries() {
    return QStringLiteral(ZUN_BIN_DIR);
}

QString fixtures() {
    return QStringLiteral(ZUN_FIXTURES_DIR);
}

} // namespace TestPaths
