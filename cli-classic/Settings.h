#pragma once

namespace Cli {

// The output mode of the run: text for people, or JSON for programs when "-json" stands anywhere
// on the command line. The application sets it once, before anything is printed.
class Settings {
public:
    enum OutputType { TextOutput = 1, JsonOutput = 2 };

    static int outputType() { return _outputType; }
    static void setOutputType(OutputType type) { _outputType = type; }

private:
    static int _outputType;
};

} // namespace Cli
