/*
 * Looks up one plan by id or name and prints its details. The work is split in two: process parses
 * the arguments and starts the lookup, and onLoadPlanObjectResult runs when the answer arrives,
 * prints what detailsText builds and emits finished. The parsed options must therefore outlive
 * process, as the progress flag is read only in the slot.
 */
#include "cli-gen2/plan/CommandPlanDetailInfo.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "common/PlanInfo.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QTextStream>

namespace ZUN::CLI {

using namespace PlanSelection;

HelpLine CommandPlanDetailInfo::helpLine() {
    return {QStringLiteral("details"), tr("get plan details")};
}

CommandPlanDetailInfo::CommandPlanDetailInfo(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_idOption(QStringList{QStringLiteral("i"), QStringLiteral("id")}, tr("Plan ID"),
                 QStringLiteral("planId"))
    , m_nameOption(QStringList{QStringLiteral("n"), QStringLiteral("name")}, tr("Plan name"),
                   QStringLiteral("planName"))
    , m_progressOption(QStringList{QStringLiteral("progress")}, tr("Add progress info to details")) {
    addOption(m_idOption, true);
    addOption(m_nameOption, true);
    addOption(m_progressOption, true);
}

int CommandPlanDetailInfo::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    return startLookup(this, parser(), m_idOption, m_nameOption,
                       &CommandPlanDetailInfo::onLoadPlanObjectResult);
}

QString CommandPlanDetailInfo::detailsText(const QSharedPointer<ZUN::Info::Plan::PlanObject>& plan,
                                           bool progress) {
    QString text;
    if (!plan)
        return text;
    const QByteArray xml = plan->planXml();
    // The XML ends at the first zero byte, if there is one: an array of 100 bytes with a zero at
    // 80 yields the first 80, and without a zero the whole array is used.
    const int end = xml.indexOf('\0');
    const QSharedPointer<const ZUN::Info::Plan::Base> model(
        ZUN::Info::Plan::Factory::create(QString::fromUtf8(end < 0 ? xml : xml.left(end))));
    {
        // The block ends the stream's life before the code below appends to the same string
        // directly.
        QTextStream stream(&text);
        stream << QSharedPointer<const PlanInfo>(PlanInfo::create(model)) << "\n";
    }
    if (progress)
        text += PlanObject(plan).detailedInfo() + QStringLiteral("\n");
    return text;
}

void CommandPlanDetailInfo::onLoadPlanObjectResult() {
    const auto plan = PlanSelection::foundPlan(sender(), this);
    // Without a plan the slot prints nothing and does not emit finished.
    if (!plan)
        return;
    KOR::KorDebug("").output() << detailsText(plan, parser().isSet(m_progressOption));
    emit finished(ShowSuccessYes);
}

} // namespace ZUN::CLI
