// The command line of a whole zunV2 run, in this process: one input is the run's words, one a
// line, and the run goes from the program's entry to its exit status against a state folder that
// every run before it changed, as a user's runs do.
#include "FuzzSupport.h"

#include "cli-gen2/Program.h"

#include <QByteArrayList>

#include <cstdio>
#include <vector>

namespace {
constexpr int MaxWords = 16;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::copyFixture(QStringLiteral("demo-plans"), Fuzz::prepare(argc, argv, false));
    Fuzz::isolateNetwork();
    qputenv("ZUN_TEST_TIME_SCALE", "0.001");
    qputenv("TZ", "UTC");
    qputenv("USER", "tester");
    // Questions of a command find no answer, as under cron.
    if (!std::freopen("/dev/null", "r", stdin))
        Fuzz::fail("cannot read standard input from /dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArrayList words = Fuzz::bytes(data, size).split('\n');
    if (words.size() > MaxWords)
        return 0;
    words.prepend("zunV2");
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        if (word.contains('\0'))
            return 0;
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int argc = int(words.size());
    ZUN::CLI::runProgram(argc, argv.data());
    return 0;
}
