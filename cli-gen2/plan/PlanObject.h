#pragma once

#include "platform/plan/PlanObject.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>

namespace ZUN::CLI {

// The text of one entry of the service's plan list: a short form for the numbered list and a
// detailed form with the last run's figures, progress and schedule. A null entry has no text.
class PlanObject {
    Q_DECLARE_TR_FUNCTIONS(ZUN::CLI::PlanObject)

public:
    explicit PlanObject(QSharedPointer<ZUN::Info::Plan::PlanObject> plan);

    // With an index of 0 or more the text begins with "<index> : ", and the continuation lines of
    // the short form are indented past the index's width so they line up under its name.
    QString toString(int index, bool detailed) const;
    // The same text appended to `text`: a long list is made in one buffer.
    void appendTo(QString& text, int index, bool detailed) const;
    QString detailedInfo() const;
    // The short form with a single tab before the continuation lines.
    QString shortInfo(int) const;

private:
    struct Labels;
    // The translated labels, made once: a list of many plans repeats them on every entry.
    static const Labels& labels();

    void initShortInfo(QString& text, int indexWidth) const;
    void initDetailInfo(QString& text) const;

    QSharedPointer<ZUN::Info::Plan::PlanObject> m_plan;
};

} // namespace ZUN::CLI
