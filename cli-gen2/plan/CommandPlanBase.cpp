#include "cli-gen2/plan/CommandPlanBase.h"

#include "definitions/CliTables.h"

namespace ZUN::CLI {

QVector<const QCommandLineOption*> CommandPlanBase::ScheduleGroup::all() const {
    return {&enable,          &specificDateSwitch, &specificDate,      &stopSwitch,
            &stopHours,       &stopMinutes,        &recurringSwitch,   &frequency,
            &occursAtSwitch,  &occursAtTime,       &occursEverySwitch, &occursEveryPeriod,
            &occursEveryFrom, &occursEveryTo,      &weekDays,          &monthlyType,
            &monthlyDay,      &monthlyEvery,       &monthlyRepeatFrom};
}

CommandPlanBase::CommandPlanBase(const HelpLine& line, ActionType actionType, PlanType planType,
                                 QObject* parent)
    : CommandBase(line, parent, true)
    , m_actionType(actionType)
    , m_planType(planType)
    , m_retentionTypeName{{ZUN::Info::Plan::RetentionPolicy::DefaultPolicy, tr("Default")},
                          {ZUN::Info::Plan::RetentionPolicy::CustomPolicy, tr("Custom")}}
    , m_retentionTypeValue{{tr("Default"), ZUN::Info::Plan::RetentionPolicy::DefaultPolicy},
                           {tr("Custom"), ZUN::Info::Plan::RetentionPolicy::CustomPolicy}}
    , m_planFormatName{{Cbf, QStringLiteral("cbf")}, {Nbf, QStringLiteral("nbf")}}
    , m_planFormatValue{{QStringLiteral("cbf"), Cbf}, {QStringLiteral("nbf"), Nbf}}
    , m_fileMaskTypeName{{SkipMask, QStringLiteral("skip")},
                         {BackupMask, QStringLiteral("backup")},
                         {AllMask, QStringLiteral("all")}}
    , m_fileMaskTypeValue{{QStringLiteral("skip"), SkipMask},
                          {QStringLiteral("backup"), BackupMask},
                          {QStringLiteral("all"), AllMask}}
    , m_amazonStorageClassValue{{QStringLiteral("Standard"), 1},    {QStringLiteral("Glacier"), 3},
                                {QStringLiteral("StandardIA"), 4},  {QStringLiteral("OneZoneIA"), 5},
                                {QStringLiteral("Intelligent"), 6}, {QStringLiteral("DeepArchive"), 7},
                                {QStringLiteral("GlacierIR"), 8}}
    , m_azureStorageClassValue{{QStringLiteral("hot"), 0},
                               {QStringLiteral("cool"), 1},
                               {QStringLiteral("archive"), 2}}
    , m_retrievalModeValue{{QStringLiteral("Skip"), 0},
                           {QStringLiteral("Expedited"), 1},
                           {QStringLiteral("Standard"), 2},
                           {QStringLiteral("Bulk"), 3}}
    , m_frequencyTypeName{{0, QStringLiteral("Daily")},
                          {1, QStringLiteral("Weekly")},
                          {2, QStringLiteral("Monthly")},
                          {3, QStringLiteral("DayOfMonth")},
                          {4, QStringLiteral("No")}}
    , m_frequencyTypeValue{{QStringLiteral("Daily"), 0},
                           {QStringLiteral("Weekly"), 1},
                           {QStringLiteral("Monthly"), 2},
                           {QStringLiteral("DayOfMonth"), 3},
                           {QStringLiteral("No"), 4}}
    , m_ageTypeValue{{QStringLiteral("Day"), Day},
                     {QStringLiteral("Week"), Week},
                     {QStringLiteral("Month"), Month},
                     {QStringLiteral("Year"), Year}}
    , m_encryptionAlgorithmValue{{QStringLiteral("aes-128"), 0},
                                 {QStringLiteral("aes-192"), 1},
                                 {QStringLiteral("aes-256"), 2}}
    , m_notificationTypeName{{0, tr("off")}, {1, tr("on")}, {2, tr("error-only")}}
    , m_notificationTypeValue{{tr("off"), 0}, {tr("on"), 1}, {tr("error-only"), 2}}
    , m_loop(this) {
    registerOptions();
    connect(this, &CommandPlanBase::waitComplete, &m_loop, &QEventLoop::quit);
}

bool CommandPlanBase::isSet(const QCommandLineOption& option) const {
    return m_registered.contains(option.names().constLast()) && parser().isSet(option);
}

QString CommandPlanBase::value(const QCommandLineOption& option) const {
    return m_registered.contains(option.names().constLast()) ? parser().value(option) : QString();
}

QStringList CommandPlanBase::values(const QCommandLineOption& option) const {
    return m_registered.contains(option.names().constLast()) ? parser().values(option) : QStringList();
}

bool CommandPlanBase::isTrue(const QCommandLineOption& option) const {
    return value(option) == SwitchModeName.value(true);
}

QString CommandPlanBase::names(const QCommandLineOption& option) {
    return option.names().join(QLatin1Char(','));
}

QString CommandPlanBase::onlyForCbf(const QCommandLineOption& option) {
    return QStringLiteral("Option ") + QStringLiteral("[ ") + names(option) + QStringLiteral(" ]") +
           QStringLiteral(" only for cbf.\n");
}

void CommandPlanBase::setNotificationType(ZUN::Info::Plan::Notification& notification) const {
    const QString name = value(m_notificationOption);
    for (const int type : {ZUN::Info::Plan::Notification::Off, ZUN::Info::Plan::Notification::ErrorOnly,
                           ZUN::Info::Plan::Notification::On}) {
        if (name == m_notificationTypeName.value(type)) {
            notification.setType(ZUN::Info::Plan::Notification::Type(type));
            return;
        }
    }
}

bool CommandPlanBase::anyFullScheduleOptionSet() const {
    for (const QCommandLineOption* option : m_fullSchedule.all()) {
        if (isSet(*option))
            return true;
    }
    return false;
}

void CommandPlanBase::waitForAnswer() {
    m_loop.exec();
}

} // namespace ZUN::CLI
