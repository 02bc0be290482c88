#pragma once

#include "cli-gen2/Application.h"

#include <QSharedPointer>
#include <QStringList>

#include <functional>

namespace ZUN::CLI {

using ApplicationMaker = std::function<QSharedPointer<Application>(const QStringList& arguments)>;

// The whole zunV2 program behind main(): prepares the process (meta type, codec, environment, log
// manager), builds the application of the product's mode, or the one `make` builds, runs the
// event loop until the run is over and returns the exit status (0, or 255 after an error).
int runProgram(int argc, char* argv[], const ApplicationMaker& make = ApplicationMaker());

} // namespace ZUN::CLI
