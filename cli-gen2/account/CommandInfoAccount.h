#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QJsonObject>

namespace ZUN::CLI {

// account info: the details of one storage account, named by display name or id.
class CommandInfoAccount : public CommandBase {
    Q_OBJECT
public:
    explicit CommandInfoAccount(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

    // The detail lines of one account, as the command prints them.
    static QString formatAccount(const QJsonObject& account);

private slots:
    void onInfoAccountResult();

private:
    bool infoAccount();

    QCommandLineOption m_idOption;
    QCommandLineOption m_nameOption;
    QString m_key;
    bool m_byId = false;
};

} // namespace ZUN::CLI
