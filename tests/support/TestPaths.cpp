/*
 * Returns paths that the build passes in as string macros.
 */
#include "TestPaths.h"

namespace TestPaths {

QString binaries() {
    return QStringLiteral(ZUN_BIN_DIR);
}

QString fixtures() {
    return QStringLiteral(ZUN_FIXTURES_DIR);
}

QString python() {
    return QStringLiteral(ZUN_PYTHON);
}

} // namespace TestPaths
