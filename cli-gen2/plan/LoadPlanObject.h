#pragma once

#include "platform/plan/PlanObject.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace ZUN::CLI {

// Finds one plan of the service by its display name or by its id, from the service's plan list
// narrowed to that name or id. The name is looked for as given: the command that read it from its
// options has trimmed it. Every failure reason is printed on the console here; the owner only learns
// that no plan was found. After exec() returned true, finished() follows once the search has ended, found or
// not; a need-retry answer asks again a minute later and keeps the search going.
class LoadPlanObject : public QObject {
    Q_OBJECT
public:
    enum Type { ByName = 0, ById = 1 };

    LoadPlanObject(const QVariant& value, Type type, QObject* parent);
    LoadPlanObject(const QString& name, QObject* parent);
    LoadPlanObject(const QUuid& id, QObject* parent);

    // Sends the plan-list request; false, after printing why, when it could not be sent.
    bool exec();

    QSharedPointer<ZUN::Info::Plan::PlanObject> planObject() const { return m_planObject; }
    // True after a search by name that matched more than one plan.
    bool sameNames() const { return m_sameNames; }

signals:
    void finished();

private slots:
    void onGetPlanListResult();
    void resend();

private:
    void pick(const QList<QSharedPointer<ZUN::Info::Plan::PlanObject>>& plans);

    QVariant m_value;
    QSharedPointer<ZUN::Info::Plan::PlanObject> m_planObject;
    bool m_sameNames = false;
    Type m_type;
};

} // namespace ZUN::CLI
