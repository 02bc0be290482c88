#include "cli-gen2/plan/PlanObject.h"

namespace ZUN::CLI {

PlanObject::PlanObject(QSharedPointer<ZUN::Info::Plan::PlanObject> plan)
    : m_plan(std::move(plan)) {}

bool PlanObject::neverRun() const {
    return m_plan->lastRunStatus().toString() == tr("Unknown");
}

QString PlanObject::lastRunStatusText() const {
    return neverRun() ? tr("Plan never run") : m_plan->lastRunStatus().toString();
}

void PlanObject::initShortInfo(QString& text, int indexWidth) const {
    QString indent(QLatin1Char('\t'));
    if (indexWidth > 1)
        indent += QString(indexWidth - 1, QLatin1Char(' '));
    text += tr("Display name: ") + m_plan->displayName() + QLatin1Char('\n');
    text += indent + tr("Id: ") + m_plan->id().toString() + QLatin1Char('\n');
    text += indent + tr("Type: ") + m_plan->type().toString() + QLatin1Char('\n');
    text += indent + tr("Status: ") + m_plan->status().toString() + QLatin1Char('\n');
    text += indent + tr("Last run status: ") + lastRunStatusText() + QLatin1Char('\n');
    if (!neverRun())
        text +=
            indent + tr("Last run time: ") + m_plan->lastRunTime().toString(Qt::TextDate) + QLatin1Char('\n');
}

void PlanObject::initDetailInfo(QString& text) const {
    text += tr("Display name: ") + m_plan->displayName() + QLatin1Char('\n');
    text += tr("Type: ") + m_plan->type().toString() + QLatin1Char('\n');
    text += tr("Status: ") + m_plan->status().toString() + QLatin1Char('\n');
    text += tr("Last run status: ") + lastRunStatusText() + QLatin1Char('\n');
    if (!neverRun()) {
        text += tr("Last run time: ") + m_plan->lastRunTime().toString(Qt::TextDate) + QLatin1Char('\n');
        text += tr("Id: ") + m_plan->id().toString() + QLatin1Char('\n');
        text += tr("Last duration: ") + QString::number(m_plan->lastDuration()) + QLatin1Char('\n');
        text += tr("Last file count: ") + QString::number(m_plan->lastFileCount()) + QLatin1Char('\n');
        text += tr("Last file size: ") + QString::number(m_plan->lastFileSize()) + QLatin1Char('\n');
        text += tr("Last upload count: ") + QString::number(m_plan->lastUploadedCount()) + QLatin1Char('\n');
        text += tr("Last failed count: ") + QString::number(m_plan->lastFailedCount()) + QLatin1Char('\n');
        text += tr("Last run message: ") + m_plan->lastRunMessage() + QLatin1Char('\n');
    }
    text += tr("Progress steps: ") + m_plan->lastProgressSteps() + QLatin1Char('\n');
    text += tr("Schedule: ") + m_plan->schedule() + QLatin1Char('\n');
}

QString PlanObject::toString(int index, bool detailed) const {
    if (!m_plan)
        return QString();
    QString text;
    if (index >= 0)
        text += QString::number(index) + QStringLiteral(" : ");
    if (detailed)
        initDetailInfo(text);
    else
        initShortInfo(text, QString::number(index).size());
    return text;
}

QString PlanObject::detailedInfo() const {
    QString text;
    if (m_plan)
        initDetailInfo(text);
    return text;
}

QString PlanObject::shortInfo(int) const {
    QString text;
    if (m_plan)
        initShortInfo(text, 0);
    return text;
}

} // namespace ZUN::CLI
