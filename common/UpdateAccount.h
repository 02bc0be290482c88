#pragma once

#include "definitions/CloudTypes.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUuid>

namespace ZUN::CLI {

// Saves one storage account, new or changed, at the service. A failed reply is printed and
// reported through error() followed by finished(); a successful one through finished() alone.
// Nothing is emitted when exec() returns false.
class UpdateAccount : public QObject {
    Q_OBJECT
public:
    UpdateAccount(QUuid id, KOR::Cloud::Type type, const QJsonObject& params, const QString& displayName,
                  const QString& prefix, const QString& errorText, QObject* parent);
    ~UpdateAccount() override;

    // True when the request went out; a failure before sending is only logged.
    bool exec();

signals:
    void error();
    void finished();

private slots:
    void onUpdateComplite();

private:
    const QJsonObject m_params;
    const QString m_displayName;
    const QUuid m_id;
    const KOR::Cloud::Type m_type;
    const QString m_prefix;
    const QString m_errorText;
};

} // namespace ZUN::CLI
