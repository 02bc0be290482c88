#include "platform/service/Service.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Platform::Service::install();
    return 0;
}
