/*
 * Passes the arguments to runProgram() and returns its result as exit code.
 */
#include "cli-gen2/Program.h"

int main(int argc, char* argv[]) {
    return ZUN::CLI::runProgram(argc, argv);
}
