#pragma once

#include "platform/communication/ServiceBackend.h"
#include "platform/plan/PlanObject.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace ZUN::Common::Communication {

// The classic plan list ("planList" of a PlanGetList answer) as the programs read it: the plans'
// rows as a back end in the program's own process hands them over (the entries of the
// second-generation list with the figures the classic list adds), or the JSON of an answer that
// came as JSON. Each value reads as the program reads it from the JSON, whichever the list holds.
class PlanListAnswer : public Platform::AnswerRecord {
public:
    struct Row {
        ZUN::Info::Plan::PlanObject plan;
        double lastUploadedSize = 0;
        QString profile;
    };

    PlanListAnswer() = default;
    explicit PlanListAnswer(const QJsonArray& list);
    explicit PlanListAnswer(QVector<Row> rows);

    int size() const;
    bool isEmpty() const { return size() == 0; }
    // The plan's "ID" (braced), "Name", "Type", "SubType", "Status", "LastRunStatus" and
    // "LastRunTime" values.
    QString id(int index) const;
    QString name(int index) const;
    int type(int index) const;
    int subtype(int index) const;
    int status(int index) const;
    int lastRunStatus(int index) const;
    QString lastRunTime(int index) const;
    // The plan's information object as the JSON list holds it.
    QJsonObject info(int index) const;

    // The list as JSON.
    QJsonArray list() const;
    // The answer's data: {"planList": list()}.
    QJsonObject toJson() const override;

private:
    QJsonArray m_list;
    QVector<Row> m_rows;
    bool m_fromRows = false;
};

} // namespace ZUN::Common::Communication
