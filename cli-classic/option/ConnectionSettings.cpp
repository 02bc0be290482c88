#include "cli-classic/option/ConnectionSettings.h"

#include "common/SettingRules.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

namespace Rules = ZUN::CLI::SettingRules;

void ConnectionSettings::Get() {
    console() << tr("Connection settings:\n    retry count:     %1\n    retry interval:  %2(msecs)\n")
                     .arg(ZUN::DefaultSettings::getConnectionRetryAttempts(),
                          ZUN::DefaultSettings::getConnectionRetryInterval());
}

bool ConnectionSettings::read(const QString& text, const QString& notANumber, const QString& notPositive,
                              int* number) {
    switch (Rules::checkPositiveNumber(text, number)) {
    case Rules::PositiveNumber::NotANumber:
        refuse(notANumber);
        return false;
    case Rules::PositiveNumber::NotPositive:
        refuse(notPositive);
        return false;
    case Rules::PositiveNumber::Accepted:
        break;
    }
    return true;
}

void ConnectionSettings::Set(QHash<int, QString> values) {
    if (values.contains(OptionKey::Help) || values.isEmpty()) {
        console()
            << "zun option -set connection [-retryCount <value>] [-retryInterval <mseconds>]\n\t-retryCount "
               "<value>:       Retry count\n\t-retryInterval <mseconds>: Retry interval, milliseconds\n";
        return;
    }
    const bool hasCount = values.contains(OptionKey::RetryCount);
    const bool hasInterval = values.contains(OptionKey::RetryInterval);
    int count = 0;
    int interval = 0;
    if (hasCount && !read(values.value(OptionKey::RetryCount),
                          tr("Connection retry count exceeds maximum value or is not a number"),
                          tr("Connection retry count must be greater than zero"), &count))
        return;
    if (hasInterval && !read(values.value(OptionKey::RetryInterval),
                             tr("Connection retry interval exceeds maximum value or is not a number"),
                             tr("Connection retry interval must be greater than zero"), &interval))
        return;
    // Both numbers go into the store with one write, so that a failed write keeps neither.
    QMap<QString, QString> stored;
    if (hasCount)
        stored.insert(ZUN::SettingKey::RetryAttempts, QString::number(count));
    if (hasInterval)
        stored.insert(ZUN::SettingKey::RetryInterval, QString::number(interval));
    if (!ZUN::DefaultSettings::instance()->setValues(stored)) {
        outputResult(false);
        return;
    }
    if (hasCount)
        console() << tr("Connection retry count is set to: %1\n").arg(count);
    if (hasInterval)
        console() << tr("Connection retry interval is set to: %1\n").arg(interval);
}

} // namespace ParseCommand
