#pragma once

#include <QString>

// Where the build put the programs, where the tests' fixtures lie, and which Python runs their
// scripts. Only TestPaths.cpp is told these paths, so that the rest of the harness and the tests
// compile alike in every clone and build folder, and a second clone takes them from the compiler
// cache.
namespace TestPaths {

// The folder of the programs built with the tests (zunV2, zun, zun-worker).
QString binaries();
// tests/fixtures of the source tree.
QString fixtures();
// The Python interpreter the tests' helper scripts run with.
QString python();

} // namespace TestPaths
