/*
 * Shows or changes the retry count and the retry interval of connections. In set mode process()
 * copies the options into m_count and m_interval, and setOption() checks what was given, stores it
 * in one call and then reports it. Either option may be left out, but not both. A refused number
 * and a failed write both end in false; finish() tells them apart by the flag that refuse() sets.
 */
#include "cli-gen2/settings/ConnectionSetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

ConnectionSetting::ConnectionSetting(const QString& name, const QString& description, SettingCommandType type)
    : BaseSetting(name, description, type)
    , m_countOption(QStringLiteral("retry-count"), tr("Retry count value"), QStringLiteral("retryCount"))
    , m_intervalOption(QStringLiteral("retry-interval"), tr("Retry interval in milliseconds"),
                       QStringLiteral("retryInterval")) {
    addSetOption(m_countOption);
    addSetOption(m_intervalOption);
}

int ConnectionSetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    // In get mode the constructor registered neither option, so there is nothing to copy.
    if (isSetMode()) {
        setOptionalOption(m_countOption, m_count);
        setOptionalOption(m_intervalOption, m_interval);
    }
    return finish();
}

bool ConnectionSetting::getOption() {
    KOR::KorDebug("").output()
        << tr("Connection settings:\n    retry count:     %1\n    retry interval:  %2 (msec)\n")
               .arg(ZUN::DefaultSettings::getConnectionRetryAttempts(),
                    ZUN::DefaultSettings::getConnectionRetryInterval());
    return true;
}

// The two messages come from the caller, so one check serves both numbers. The refusal line and
// "Can't save values" are printed here, which is why setOption() returns a plain false afterwards.
bool ConnectionSetting::readNumber(const QString& text, const QString& tooLarge, const QString& notPositive,
                                   int* number) {
    const SettingRules::PositiveNumber check = SettingRules::checkPositiveNumber(text, number);
    if (check == SettingRules::PositiveNumber::NotANumber) {
        KOR::KorDebug("").output() << tooLarge;
        return outputResult(refuse());
    }
    if (check == SettingRules::PositiveNumber::NotPositive) {
        KOR::KorDebug("").output() << notPositive;
        return outputResult(refuse());
    }
    return true;
}

bool ConnectionSetting::setOption() {
    const QString count = m_count.toString();
    const QString interval = m_interval.toString();
    // An option left out counts as empty text, and so does one given an empty value. With both
    // empty there is nothing to store, so the usage is shown.
    if (count.isEmpty() && interval.isEmpty()) {
        KOR::KorDebug("").output() << tr(
            "connection [-retryCount <value>] [-retryInterval <msec>]\n\t-retryCount "
            "<value>:       Retry count\n\t-retryInterval <msec>: Retry interval, "
            "milliseconds\n");
        return refuse();
    }
    int countNumber = 0;
    int intervalNumber = 0;
    if (!count.isEmpty() &&
        !readNumber(count, tr("Connection retry count exceeds maximum value or is not a number.\n"),
                    tr("Connection retry count must be greater than zero.\n"), &countNumber))
        return false;
    // Both checks come before the write, so a count of 3 followed by a refused interval leaves the
    // store untouched.
    if (!interval.isEmpty() &&
        !readNumber(interval, tr("Connection retry interval exceeds maximum value or is not a number.\n"),
                    tr("Connection retry interval must be greater than zero.\n"), &intervalNumber))
        return false;
    // Both numbers go into the store with one write, so that a failed write keeps neither.
    QMap<QString, QString> values;
    if (!count.isEmpty())
        values.insert(SettingKey::RetryAttempts, QString::number(countNumber));
    // An option that was not given gets no entry: an interval of 500 alone makes a map with the
    // single value "500".
    if (!interval.isEmpty())
        values.insert(SettingKey::RetryInterval, QString::number(intervalNumber));
    // No refuse() here, so finish() reports a failed write through error() rather than as invalid
    // options.
    if (!DefaultSettings::instance()->setValues(values))
        return outputResult(false);
    if (!count.isEmpty())
        KOR::KorDebug("").output() << tr("Connection retry count is set to: %1.\n").arg(countNumber);
    if (!interval.isEmpty())
        KOR::KorDebug("").output()
            << tr("Connection retry interval is set to: %1 (msec).\n").arg(intervalNumber);
    return outputResult(true);
}

} // namespace ZUN::CLI
