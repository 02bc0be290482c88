#pragma once

namespace Cli {

// The whole zun program behind main(): prepares the process (codec, environment, state folder,
// service), runs the application until its one command is done and returns the exit status.
int runProgram(int argc, char* argv[]);

} // namespace Cli
