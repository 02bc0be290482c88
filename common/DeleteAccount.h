#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace ZUN::CLI {

// Deletes one storage account at the service, named by display name or id. Every failure is
// printed here. finished() follows every reply; succeeded() then tells whether the account is gone,
// so that the caller can end with an error instead of a success. Nothing is emitted when exec()
// returns false.
class DeleteAccount : public QObject {
    Q_OBJECT
public:
    enum Type { ByName = 0, ById = 1 };

    DeleteAccount(const QVariant& key, DeleteAccount::Type type, QObject* parent);
    DeleteAccount(const QString& name, QObject* parent);
    DeleteAccount(const QUuid& id, QObject* parent);
    ~DeleteAccount() override;

    // True when the request went out; otherwise the reason has been printed.
    bool exec();
    // True once the service has confirmed the deletion.
    bool succeeded() const { return m_succeeded; }

signals:
    void finished();

private slots:
    void onDeleteAccountResult();

private:
    const QVariant m_key;
    const Type m_type;
    bool m_succeeded = false;
};

} // namespace ZUN::CLI
