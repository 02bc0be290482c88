/*
 * Keeps the first nonzero status passed to end() until reset(); 0 means the run goes on.
 */
#include "common/Interruption.h"

namespace ZUN::CLI::Interruption {

namespace {
int s_status = 0;
} // namespace

void end(int status) {
    if (s_status == 0)
        s_status = status;
}

bool ended() {
    return s_status != 0;
}

int status() {
    return s_status;
}

void reset() {
    s_status = 0;
}

} // namespace ZUN::CLI::Interruption
