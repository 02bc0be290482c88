#pragma once

#include <QJsonArray>
#include <QObject>

namespace ZUN::CLI {

// Fetches every storage account from the service (classic "StorageGetConnection"). After exec()
// returned true, finished() follows exactly once, also after a failure; after exec() returned
// false nothing follows. Nothing is printed: the caller reports failure() itself.
class AccountList : public QObject {
    Q_OBJECT
public:
    explicit AccountList(QObject* parent);

    bool exec();
    // The account objects of the reply, in its order; empty before the reply and after a failure.
    QJsonArray accountList() const { return m_accounts; }
    // Why exec() could not send the request (no manager, command not registered), or why the
    // answer holds no list (the service could not read its state); empty when the list came.
    QString failure() const { return m_failure; }

signals:
    void finished();

public slots:
    void onAccountListResult();

private:
    QJsonArray m_accounts;
    QString m_failure;
};

} // namespace ZUN::CLI
