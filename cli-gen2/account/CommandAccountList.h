#pragma once

#include "cli-gen2/CommandBase.h"

#include <QJsonArray>

namespace ZUN::CLI {

// account list: one line per storage account, the names padded so that the type column lines up.
class CommandAccountList : public CommandBase {
    Q_OBJECT
public:
    explicit CommandAccountList(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

    // The lines after the heading, as the command prints them.
    static QString formatAccounts(const QJsonArray& accounts);

private slots:
    void onGetAccountListResult();

private:
    int startListing();
};

} // namespace ZUN::CLI
