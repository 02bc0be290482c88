/*
 * Shows and changes the notification addresses and the user name that belongs to them. A change
 * needs both values and takes them through a fixed order of steps: presence, address format,
 * normalising, confirmation, then a single store. A check that fails marks the run failed and
 * leaves the stored pair as it was.
 */
#include "cli-classic/option/NotificationOption.h"

#include "cli-classic/RunResult.h"
#include "common/SettingRules.h"
#include "platform/product/EmailValidator.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

void NotificationOption::Get() {
    console() << "Email     : " << ZUN::DefaultSettings::getNotifEmail() << "\n"
              << "User Name : " << ZUN::DefaultSettings::getNotifUserName() << "\n";
}

void NotificationOption::Set(QHash<int, QString> values) {
    QString email = values.value(OptionKey::Email);
    const QString user = values.value(OptionKey::User);
    // Only when both values are missing does the usage appear without marking the run failed; one
    // missing value is a refusal.
    if (values.contains(OptionKey::Help) || (email.isEmpty() && user.isEmpty())) {
        console() << tr("option -set notification <-e email> <-u user_name>\n\t-e email: user email.\n\t-u "
                        "user_name: user name.\n");
        return;
    }
    if (user.isEmpty()) {
        console() << "User name must be specified!\n";
        outputResult(false);
        return;
    }
    if (email.isEmpty()) {
        console() << "Email must be specified!\n";
        outputResult(false);
        return;
    }
    if (ZUN::Common::EmailValidator().validate(email, 0) != ZUN::Common::EmailValidator::Acceptable) {
        console() << "Email is not valid!\n";
        outputResult(false);
        return;
    }
    // From here on the normalised form is used, so what is confirmed is the same text that is
    // stored.
    email = ZUN::CLI::SettingRules::normalisedAddresses(email);
    if (!ZUN::CLI::SettingRules::confirmAddresses(user, email)) {
        Cli::RunResult::markFailed();
        return;
    }
    // The address and the name go into the store with one write: a failed write keeps neither.
    outputResult(ZUN::DefaultSettings::instance()->setValues(
        {{ZUN::SettingKey::NotificationEmail, email}, {ZUN::SettingKey::NotificationUserName, user}}));
}

} // namespace ParseCommand
