/*
 * Prints or replaces the notification addresses and the user name kept in DefaultSettings. In set
 * mode process() copies the two options into m_mail and m_user before finish(), and setOption()
 * works from those members. An address list has to pass validation and then confirmation before
 * the write, so a list that fails either one leaves the store as it was.
 */
#include "cli-gen2/settings/NotificationSetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/product/EmailValidator.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

NotificationSetting::NotificationSetting(const QString& name, const QString& description,
                                         SettingCommandType type)
    : BaseSetting(name, description, type)
    , m_mailOption(QStringList{QStringLiteral("m"), QStringLiteral("mail")}, tr("Email"),
                   QStringLiteral("email"))
    , m_userOption(QStringList{QStringLiteral("u"), QStringLiteral("user")}, tr("User name"),
                   QStringLiteral("userName")) {
    addSetOption(m_mailOption);
    addSetOption(m_userOption);
}

int NotificationSetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    if (isSetMode()) {
        setOptionalOption(m_mailOption, m_mail);
        setOptionalOption(m_userOption, m_user);
    }
    return finish();
}

bool NotificationSetting::getOption() {
    KOR::KorDebug("").output() << tr("Email     : ") << ZUN::DefaultSettings::getNotifEmail() << "\n"
                               << tr("User Name : ") << ZUN::DefaultSettings::getNotifUserName() << "\n";
    return true;
}

bool NotificationSetting::setOption() {
    QString list = m_mail.toString();
    const QString user = m_user.toString();
    QMap<QString, QString> values;
    // Without an address the list checks are passed over and only the user name is written, so the
    // stored list is not replaced by an empty one.
    if (!list.isEmpty()) {
        if (ZUN::Common::EmailValidator().validate(list, 0) != ZUN::Common::EmailValidator::Acceptable) {
            KOR::KorDebug("").output() << tr("Email is not valid!\n");
            return outputResult(refuse());
        }
        // Normalising comes before the confirmation so that the text confirmed is exactly the text
        // stored.
        list = SettingRules::normalisedAddresses(list);
        // A failed confirmation ends the run here, before the map reaches setValues().
        if (!SettingRules::confirmAddresses(user, list))
            return false;
        values.insert(ZUN::SettingKey::NotificationEmail, list);
    }
    // The address and the name go into the store with one write: a failed write keeps neither.
    values.insert(ZUN::SettingKey::NotificationUserName, user);
    return outputResult(ZUN::DefaultSettings::instance()->setValues(values));
}

} // namespace ZUN::CLI
