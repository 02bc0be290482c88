/*
 * Applies the common and the notification options to a plan object. Each step sets the failed
 * state on entry and clears it only at its end, so that every early return counts as a failure
 * without further code. The steps share the value table, and initCommon also writes to it: it
 * files the account under its key and can override the empty-folder option for steps that read the
 * table later.
 */
#include "cli-classic/plan/PlanModifier.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "platform/plan/Base.h"
#include "platform/settings/DefaultSettings.h"

#include <QJsonObject>
#include <QObject>
#include <QUuid>

namespace {
namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;

// Accounts of these storage types keep empty folders; the others cannot hold a folder without
// content, so a plan that backs up to them never backs empty folders up.
bool keepsEmptyFolders(int storageType) {
    // The gaps count as much as the ranges: 3, 7 and 21 give false, and so does 0, which the
    // caller passes when the account carries no type.
    return storageType == 1 || storageType == 2 || storageType == 4 || storageType == 5 || storageType == 6 ||
           (storageType >= 8 && storageType <= 20) || (storageType >= 22 && storageType <= 30);
}
} // namespace

bool PlanModifier::ScheduleData::isEmpty() const {
    // A field added to ScheduleData has to be tested here too, or initSchedule would pass over a
    // command that gives only that value.
    return enable.isEmpty() && every.isEmpty() && worktime.isEmpty() && recurrencePeriod.isEmpty() &&
           at.isEmpty() && day.isEmpty() && weekday.isEmpty() && weeknumber.isEmpty() &&
           repeatFrom.isEmpty() && repeatEvery.isEmpty() && forceStop.isEmpty();
}

// Both arguments are kept by reference, so they must outlive the modifier, and the caller sees the
// changes made to either.
PlanModifier::PlanModifier(Options::ValueTable& values, ZUN::Info::Plan::Base& plan)
    : m_plan(plan)
    , m_values(values) {}

void PlanModifier::print(const QString& text) {
    KOR::KorDebug(QString()).output() << text;
}

void PlanModifier::initCommon(bool allowEmptyName) {
    m_failed = true;
    const QString name = value(Options::PlanName);
    // An empty name never overwrites the plan's own, so an edit without a new name keeps the old
    // one.
    if (!name.isEmpty())
        m_plan.setName(name);
    if (m_plan.name().isEmpty() && !allowEmptyName) {
        print(QObject::tr("Plan name must be specified\n"));
        return;
    }
    if (!contains(Options::AccountName)) {
        // Only a plan that already has a storage can do without the option; a new plan without one
        // is refused here.
        if (m_plan.storage().isNull()) {
            print(QObject::tr("Error: account name/id must be specified\n"));
            return;
        }
        // Filing the stored id lets one lookup serve both cases, and it also refuses a plan whose
        // account can no longer be found.
        m_values.insert(Options::AccountName, m_plan.storage().toString());
    }
    const QJsonObject account =
        ZUN::Common::Communication::Commands::Sync::getConnectionByNameOrId(value(Options::AccountName));
    if (account.isEmpty()) {
        print(QObject::tr("Wrong account name/id specified\n"));
        return;
    }
    // The id from the reply is stored and not the text given, which may have been the account's
    // name.
    m_plan.setStorage(QUuid(account.value(Reply::ID).toString()));
    // This overrides whatever the command said about empty folders. A missing type reads as 0,
    // which is treated as unable to keep them.
    if (!keepsEmptyFolders(account.value(Reply::Type).toInt(0)))
        m_values.replace(Options::BackupEmptyFolders, QStringLiteral("false"));
    // An empty -sy leaves the plan as it is.
    if (value(Options::SyncBeforeRun).isEmpty() ||
        applyYesNo(Options::SyncBeforeRun, m_plan, &ZUN::Info::Plan::Base::setSyncBeforeRun))
        m_failed = false;
}

void PlanModifier::initNotification() {
    using ZUN::Info::Plan::Notification;
    m_failed = true;
    Notification& notification = m_plan.notification();
    // The managed default for backup plans is set before the option is read, so an explicit value
    // for the detailed report still has the last word.
    if (SHARED::defines::common::is_tav() && m_plan.subtype() == ZUN::Info::Plan::Base::BackupSubType)
        notification.setGenerateDetailedReport(true);
    if (contains(Options::NotificationDetailedReport) &&
        !applyYesNo(Options::NotificationDetailedReport, notification,
                    &Notification::setGenerateDetailedReport))
        return;
    // Lower-cased, so that ErrorOnly and erroronly mean the same. Without a kind the text is
    // empty, no branch matches and the plan's present type stays.
    const QString kind = value(Options::NotificationEnable).toLower();
    if (kind == QLatin1String("on")) {
        notification.setType(Notification::On);
    } else if (kind == QLatin1String("erroronly")) {
        notification.setType(Notification::ErrorOnly);
    } else if (kind == QLatin1String("off")) {
        notification.setType(Notification::Off);
    } else if (!kind.isEmpty()) {
        print(QObject::tr("Wrong -notification specified.") + kind + QStringLiteral("\n"));
        return;
    }
    // The subject belongs to the plan's notification whatever its kind, so it is taken with or
    // without -notification, as the detailed report is: a subject given is never dropped.
    const QString subject = value(Options::NotificationSubject);
    if (!subject.isEmpty())
        notification.setSubject(subject);
    // This is only a warning: the settings above stay applied and the step still succeeds.
    if (!kind.isEmpty() && SHARED::defines::common::is_standalone() &&
        ZUN::DefaultSettings::getNotifEmail().isEmpty())
        print(QObject::tr(
                  "Warning: Notification email is not set. You will not receive notifications until you "
                  "specify your email with the following command: option -set n -e \"email\" -u "
                  "\"username\"") +
              QStringLiteral("\n"));
    m_failed = false;
}
