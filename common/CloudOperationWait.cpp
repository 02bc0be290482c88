#include "common/CloudOperationWait.h"

#include "platform/cloud/IOperation.h"

#include <QEventLoop>

namespace ZUN::CLI::CloudOperationWait {

void runToEnd(KOR::Cloud::IOperation& operation) {
    QEventLoop loop;
    QObject::connect(&operation, &KOR::Cloud::IOperation::finished, &loop, &QEventLoop::quit);
    operation.start();
    loop.exec();
    operation.remove();
}

} // namespace ZUN::CLI::CloudOperationWait
