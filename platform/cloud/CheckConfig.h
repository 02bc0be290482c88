#pragma once

#include "platform/cloud/IOperation.h"

namespace KOR::Cloud::Operation {

// Checks an account: authenticates against the storage and reaches it (and the container the
// configuration names).
class CheckConfig : public IOperation {
    Q_OBJECT

public:
    explicit CheckConfig(const QMap<QString, QVariant>& config);

protected:
    Platform::Cloud::ProviderResult run(const QMap<QString, QVariant>& config) override;
};

} // namespace KOR::Cloud::Operation
