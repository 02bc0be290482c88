#pragma once

#include "ConsoleCapture.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/plan/PlanOptions.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>

// The step tables of the classic plan modifier tests. A row runs one step (a number each test
// gives its meaning) over a new plan, or over one with settings as a stored plan may have them,
// with the values of some option words; it names whether the step failed, what it printed, and
// settings of the plan after it as "name=value" texts.
namespace ModifierStepRows {

// The columns step, stored, words, failed, printed and after.
void addColumns();

// The value table of the words as the options of `registerOptions` parse them (the add form);
// false when a word is unknown.
bool parseWords(const QStringList& words, Options::ValueTable* values,
                void (*registerOptions)(zun::PARSER::commands_parser&, Options::ValueTable&, bool));

// What one test's rows share: its plan's stored settings, how a step number runs, and how the
// plan is described.
template <class Plan, class Modifier> struct Steps {
    void (*registerOptions)(zun::PARSER::commands_parser&, Options::ValueTable&, bool);
    std::function<void(Plan&)> storedSettings;
    std::function<void(Modifier&, int)> run;
    std::function<QMap<QString, QString>(const Plan&)> describe;
};

// Runs the current row. `console` captures the console stream; the row takes what it holds.
template <class Plan, class Modifier>
void check(const Steps<Plan, Modifier>& steps, ConsoleCapture& console) {
    QFETCH(int, step);
    QFETCH(bool, stored);
    QFETCH(QStringList, words);
    QFETCH(bool, failed);
    QFETCH(QString, printed);
    QFETCH(QStringList, after);
    Options::ValueTable values;
    QVERIFY(parseWords(words, &values, steps.registerOptions));
    Plan plan;
    if (stored)
        steps.storedSettings(plan);
    Modifier modifier(plan, values);
    steps.run(modifier, step);
    QCOMPARE(modifier.IsFailed(), failed);
    QCOMPARE(console.take(), printed);
    const QMap<QString, QString> settings = steps.describe(plan);
    for (const QString& expected : after) {
        const QString name = expected.section('=', 0, 0);
        QCOMPARE(name + '=' + settings.value(name), expected);
    }
}

} // namespace ModifierStepRows
