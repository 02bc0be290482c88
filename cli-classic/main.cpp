#include "cli-classic/Program.h"
#include "common/StartUp.h"

// The program's first constructor, ahead of every static object of its own.
[[gnu::constructor(101)]] static void endAfterOwnTeardown() {
    ZUN::CLI::StartUp::endAfterOwnTeardown();
}

int main(int argc, char* argv[]) {
    return Cli::runProgram(argc, argv);
}
