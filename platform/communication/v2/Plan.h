#pragma once

#include "definitions/CommandIds.h"
#include "platform/communication/V2Command.h"
#include "platform/plan/PlanObject.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUuid>

// Plan requests of the second generation. The field names below are the service's.
namespace ZUN::Common::Communication::V2::Plan {

namespace Field {
inline const QString PlanId = QStringLiteral("planId");
inline const QString Data = QStringLiteral("data");
inline const QString UserProfile = QStringLiteral("userProfile");
inline const QString IsFull = QStringLiteral("isFull");
inline const QString PlanList = QStringLiteral("planList");
inline const QString Name = QStringLiteral("name");
} // namespace Field

// A request that names one plan.
class PlanIdRequest : public Command::Request {
public:
    void setPlanId(const QUuid& id) { m_planId = id; }
    QUuid planId() const { return m_planId; }

    QJsonObject toJson() const override {
        return QJsonObject{{Field::PlanId, m_planId.toString(QUuid::WithBraces)}};
    }

private:
    QUuid m_planId;
};

namespace GetPlanList {

// Asks for every plan; the backup and restore lists take the same record. A lookup may narrow the
// list to the plans of one name or of one id, so that the service reads no other plan; the lookup
// still picks its plan from what comes back, as from the whole list.
class Request : public Command::Request {
public:
    void setName(const QString& name) { m_name = name; }
    QString name() const { return m_name; }
    void setPlanId(const QUuid& id) { m_planId = id; }
    QUuid planId() const { return m_planId; }

    QJsonObject toJson() const override {
        QJsonObject fields;
        if (!m_name.isNull())
            fields.insert(Field::Name, m_name);
        if (!m_planId.isNull())
            fields.insert(Field::PlanId, m_planId.toString(QUuid::WithBraces));
        return fields;
    }

private:
    QString m_name;
    QUuid m_planId;
};

// The plans in the service's order, each with its XML, state and last run.
class Response : public Command::Response {
public:
    using PlanObjectPtr = QSharedPointer<ZUN::Info::Plan::PlanObject>;

    QList<PlanObjectPtr> planList() const { return m_planList; }
    void setPlanList(const QList<PlanObjectPtr>& plans) { m_planList = plans; }

    bool fromJson(const QJsonObject& data) override {
        const QJsonValue list = data.value(Field::PlanList);
        if (!list.isArray())
            return false;
        QList<PlanObjectPtr> plans;
        for (const QJsonValue& value : list.toArray()) {
            if (!value.isObject())
                return false;
            plans.append(PlanObjectPtr::create(ZUN::Info::Plan::PlanObject::fromJson(value.toObject())));
        }
        m_planList = plans;
        return true;
    }

private:
    QList<PlanObjectPtr> m_planList;
};

} // namespace GetPlanList

namespace GetBackupPlanList {
using Request = GetPlanList::Request;
using Response = GetPlanList::Response;
} // namespace GetBackupPlanList

namespace GetRestorePlanList {
using Request = GetPlanList::Request;
using Response = GetPlanList::Response;
} // namespace GetRestorePlanList

namespace EditPlan {

// Replaces a stored plan by the given XML (UTF-8).
class Request : public PlanIdRequest {
public:
    void setData(const QByteArray& xml) { m_data = xml; }
    QByteArray data() const { return m_data; }
    void setUserProfile(const QString& profile) { m_userProfile = profile; }
    QString userProfile() const { return m_userProfile; }

    QJsonObject toJson() const override {
        QJsonObject fields = PlanIdRequest::toJson();
        fields.insert(Field::Data, QString::fromUtf8(m_data));
        fields.insert(Field::UserProfile, m_userProfile);
        return fields;
    }

private:
    QByteArray m_data;
    QString m_userProfile;
};

// The answer is its status alone.
class Response : public EmptyResponse {};

} // namespace EditPlan

namespace StartPlan {

// Runs a plan now; a backup plan as a full backup when asked to.
class Request : public PlanIdRequest {
public:
    void setIsFull(bool full) { m_isFull = full; }
    bool isFull() const { return m_isFull; }

    QJsonObject toJson() const override {
        QJsonObject fields = PlanIdRequest::toJson();
        fields.insert(Field::IsFull, m_isFull);
        return fields;
    }

private:
    bool m_isFull = false;
};

class Response : public EmptyResponse {};

} // namespace StartPlan

namespace StopPlan {
using Request = PlanIdRequest;
class Response : public EmptyResponse {};
} // namespace StopPlan

namespace RemovePlan {
using Request = PlanIdRequest;
class Response : public EmptyResponse {};
} // namespace RemovePlan

} // namespace ZUN::Common::Communication::V2::Plan
