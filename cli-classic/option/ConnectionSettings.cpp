#include "cli-classic/option/ConnectionSettings.h"

#include "common/SettingRules.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

namespace Rules = ZUN::CLI::SettingRules;

ConnectionSettings::ConnectionSettings()
    : Option(QStringLiteral("c"), QStringLiteral("connection"), tr("Connection settings")) {}

void ConnectionSettings::Get() {
    console() << tr("Connection settings:\n    retry count:     %1\n    retry interval:  %2(msecs)\n")
                     .arg(ZUN::DefaultSettings::getConnectionRetryAttempts(),
                          ZUN::DefaultSettings::getConnectionRetryInterval());
}

bool ConnectionSettings::store(const QString& text, const QString& notANumber, const QString& notPositive,
                               bool (*setter)(const QString&), const QString& confirmation) {
    int number = 0;
    switch (Rules::checkPositiveNumber(text, &number)) {
    case Rules::PositiveNumber::NotANumber:
        refuse(notANumber);
        return false;
    case Rules::PositiveNumber::NotPositive:
        refuse(notPositive);
        return false;
    case Rules::PositiveNumber::Accepted:
        break;
    }
    if (!setter(QString::number(number))) {
        outputResult(false);
        return false;
    }
    console() << confirmation.arg(number);
    return true;
}

void ConnectionSettings::Set(QHash<int, QString> values) {
    if (values.contains(OptionKey::Help) || values.isEmpty()) {
        console()
            << "zun option -set connection [-retryCount <value>] [-retryInterval <mseconds>]\n\t-retryCount "
               "<value>:       Retry count\n\t-retryInterval <mseconds>: Retry interval, milliseconds\n";
        return;
    }
    if (values.contains(OptionKey::RetryCount) &&
        !store(values.value(OptionKey::RetryCount),
               tr("Connection retry count exceeds maximum value or is not a number"),
               tr("Connection retry count must be greater than zero"),
               &ZUN::DefaultSettings::setConnectionRetryAttempts,
               tr("Connection retry count is set to: %1\n")))
        return;
    if (values.contains(OptionKey::RetryInterval))
        store(values.value(OptionKey::RetryInterval),
              tr("Connection retry interval exceeds maximum value or is not a number"),
              tr("Connection retry interval must be greater than zero"),
              &ZUN::DefaultSettings::setConnectionRetryInterval,
              tr("Connection retry interval is set to: %1\n"));
}

} // namespace ParseCommand
