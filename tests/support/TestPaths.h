#pragma once

#include <QString>

// Where the build put the programs and where the tests' fixtures lie. Only TestPaths.cpp is told
// the two folders, so that the rest of the harness and the tests compile alike in every clone and
// build folder, and a second clone takes them from the compiler cache.
namespace TestPaths {

// The folder of the programs built with the tests (zunV2, zun, zun-worker).
QString binaries();
// tests/fixtures of the source tree.
QString fixtures();

} // namespace TestPaths
