#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace ZUN::Info::Plan {
class Base;
}
namespace zun::PARSER {
class commands_parser;
}
class PlanModifier;

// What the plan create and edit commands do alike around their own steps: help, the provider's
// lock, the name check, choosing the stored plan to edit and running the modifier steps. Every
// refusal is printed and marks the run failed.
namespace PlanEditSteps {

void print(const QString& text);
// A message that ends the command without doing what it was asked.
void refuse(const QString& text);

// No words, or "-h" or "--help" among them (with letter case).
bool wantsHelp(const QStringList& args);
// In managed mode the provider may keep the plans of a kind to itself: true after the refusal
// when the branding value of the key says so.
bool providerDenies(const QString& brandingKey);
// Another plan than `own` already has the name (compared with letter case): true after the refusal.
bool nameTaken(const QString& name, const QString& own = QString());
// Hands the words to the parser; false when it met a word it does not know (it said which).
bool parse(zun::PARSER::commands_parser& parser, const QStringList& args);
// Runs the steps in their order and stops at the first that refused a value.
bool runSteps(const PlanModifier& modifier, const QList<std::function<void()>>& steps);

// The stored file plan that the word after the first "-n" names by name or id, as the plan file
// holds it; null after the refusal, or after the log line when the file cannot be read.
QSharedPointer<ZUN::Info::Plan::Base> selectStoredFilePlan(const QStringList& args);
// The plan is of the subtype that the command edits and of its class.
bool hasSubtype(const ZUN::Info::Plan::Base& plan, int subtype, bool isOfClass);

// The stored plan of the subtype, read as the command's plan class.
template <class PlanClass> QSharedPointer<PlanClass> selectStoredPlan(const QStringList& args, int subtype) {
    const QSharedPointer<ZUN::Info::Plan::Base> stored = selectStoredFilePlan(args);
    if (!stored)
        return {};
    const QSharedPointer<PlanClass> plan = stored.template dynamicCast<PlanClass>();
    if (!hasSubtype(*stored, subtype, !plan.isNull()))
        return {};
    return plan;
}

} // namespace PlanEditSteps
