#pragma once

#include "cli-gen2/settings/BaseSetting.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// The addresses the service sends its notification mails to, and the user name with them. A new
// list is checked, confirmed through the vendor's e-mail service, and stored normalised: no
// spaces, commas between the addresses.
class NotificationSetting : public BaseSetting {
    Q_OBJECT
public:
    NotificationSetting(const QString& name, const QString& description, SettingCommandType type);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

private:
    QCommandLineOption m_mailOption;
    QCommandLineOption m_userOption;
    QVariant m_mail;
    QVariant m_user;
};

} // namespace ZUN::CLI
