#pragma once

#include "cli-classic/plan/PlanOptions.h"
#include "common/CommonHelpers.h"

#include <QMap>
#include <QString>

namespace ZUN::Info::Plan {
class Base;
class Schedule;
} // namespace ZUN::Info::Plan

// Turns the option values of a plan create or edit command into settings of the plan object, one
// group of options per step. A step prints one message for the first value it refuses and is then
// failed; the command asks after every step and saves nothing once a step has failed. Settings a
// failed step applied before the refused value stay on the object, which the command discards.
class PlanModifier {
public:
    // The values of one schedule, lower-cased; the week days also trimmed.
    struct ScheduleData {
        QString enable;
        QString every;
        QString worktime;
        QString recurrencePeriod;
        QString at;
        QString day;
        QString weekday;
        QString weeknumber;
        QString repeatFrom;
        QString repeatEvery;
        QString forceStop;

        bool isEmpty() const;
    };

    PlanModifier(Options::ValueTable& values, ZUN::Info::Plan::Base& plan);

    bool IsFailed() const { return m_failed; }

    // Plan name, storage account and synchronisation before a run. An edit without -a keeps the
    // plan's account: its id is filed under -a and looked up like a given one. The flag accepts a
    // plan without a name.
    void initCommon(bool allowEmptyName);
    // Notification kind, subject and detailed report; the subject and the report are taken also
    // without a kind.
    void initNotification();
    // The run-missed switch and the plan's ordinary schedule.
    void initSchedule();
    // Checks one schedule's values in a fixed order and fills the schedule; the option words name
    // the options of that schedule in the messages, by the keys of the ordinary schedule.
    void setSchedule(ScheduleData data, ZUN::Info::Plan::Schedule& schedule, QMap<int, QString> optionWords);

protected:
    class ScheduleReading;

    // The value given last; empty when the option was not given.
    QString value(int key) const { return m_values.value(key); }
    bool contains(int key) const { return m_values.contains(key); }
    // Hands the yes/no value given for the option to the setter of the target. Every yes/no option
    // is read so, with the one refusal: a value that is neither yes nor no is printed and reaches
    // no setter. False on a refusal.
    template <typename Target, typename Owner>
    bool applyYesNo(int key, Target& target, void (Owner::*set)(bool)) const {
        bool flag = false;
        if (!ZUN::CLI::CommonHelpers::readYesNo(value(key), &flag))
            return false;
        (target.*set)(flag);
        return true;
    }
    // Messages of the steps go to the console, also in JSON mode.
    static void print(const QString& text);

    // The keys of the full-backup schedule follow those of the ordinary one in the same order, so
    // one schedule is read at an offset: 0 for the ordinary schedule, FullScheduleOffset for the other.
    static const int FullScheduleOffset;
    ScheduleData scheduleData(int offset) const;
    // Whether an option of the schedule other than its switch (and, unless counted, its force
    // stop) stands on the command line, also with an empty value.
    bool scheduleOptionGiven(int offset, bool countForceStop) const;
    // The option words of one schedule in the messages, by the keys of the ordinary schedule.
    static QMap<int, QString> scheduleWords(bool full);

    bool m_failed = false;
    ZUN::Info::Plan::Base& m_plan;
    Options::ValueTable& m_values;
};
