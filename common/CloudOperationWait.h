#pragma once

namespace KOR::Cloud {
class IOperation;
}

namespace ZUN::CLI::CloudOperationWait {

// The one wait of both programs for a cloud operation's answer: starts the operation, runs a local
// event loop until it has finished (or until the run's end quits every loop, when it holds no
// answer) and lets go of the cloud library's hold on it; the caller's pointer stays valid, and the
// caller reads the result from it.
void runToEnd(KOR::Cloud::IOperation& operation);

} // namespace ZUN::CLI::CloudOperationWait
