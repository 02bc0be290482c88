#pragma once

#include "cli-classic/option/Option.h"
#include "platform/defines/ProxyDefines.h"

namespace ParseCommand {

// The proxy the service connects through: off, or a manual address with optional credentials.
class ProxySettings : public Option {
    Q_DECLARE_TR_FUNCTIONS(ProxySettings)
public:
    using Option::Option;

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    // The manual proxy of the values over the stored record; false after saying why a value is
    // refused.
    static bool readManual(const OptionValues& values, ZUN::defines::ProxyDefines::ProxySettings& proxy);
    static bool refusal(const QString& text);
};

} // namespace ParseCommand
