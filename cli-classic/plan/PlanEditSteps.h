#pragma once

#include "cli-classic/plan/PlanOptions.h"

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
// The name cannot be stored (it holds a control character) or is taken: true after the refusal.
bool nameUnusable(const QString& name, const QString& own = QString());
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

// What tells one plan edit command from the other: its help, the branding key by which the
// provider keeps the plans of its kind to itself, the subtype it edits and the options it reads.
struct EditCommand {
    QString (*help)();
    QString deniedKey;
    int subtype;
    void (*registerOptions)(zun::PARSER::commands_parser& parser, Options::ValueTable& values, bool isEdit);
};

// The help and the provider's lock, which come before any plan is read: true when the command
// ends there.
bool editEndsUnread(const QStringList& args, const EditCommand& command);
// Parses the words into the values, then answers -H (which reaches the parser only and asks for
// the help as -h does) and checks a new name against the other plans: true when the edit goes on.
bool parseEdit(const QStringList& args, const EditCommand& command, const QString& planName,
               Options::ValueTable& values);

// The stored plan that an edit command changes, with the values its words gave; null when the
// command ends before its modifier steps.
template <class PlanClass>
QSharedPointer<PlanClass> openEdit(const QStringList& args, const EditCommand& command,
                                   Options::ValueTable& values) {
    if (editEndsUnread(args, command))
        return {};
    const QSharedPointer<PlanClass> plan = selectStoredPlan<PlanClass>(args, command.subtype);
    if (!plan || !parseEdit(args, command, plan->name(), values))
        return {};
    return plan;
}

} // namespace PlanEditSteps
