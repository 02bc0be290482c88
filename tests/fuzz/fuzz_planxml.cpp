// Plan XML as the service stores it and as a hand-made plan file may hold it. Whatever reads as a
// plan must write back to XML that reads as the same plan.
#include "FuzzSupport.h"

#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <memory>

using ZUN::Info::Plan::Base;
using ZUN::Info::Plan::Factory;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::prepare(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString xml = QString::fromUtf8(Fuzz::bytes(data, size));
    const std::unique_ptr<Base> plan(Factory::create(xml));
    if (!plan)
        return 0;
    plan->toJson();
    const QString written = plan->toXml();
    if (written.isEmpty())
        return 0;
    const std::unique_ptr<Base> again(Factory::create(written));
    if (!again)
        Fuzz::fail("a written plan does not read back", written.toUtf8());
    if (!again->equals(*plan))
        Fuzz::fail("a written plan reads back as another plan", written.toUtf8());
    return 0;
}
