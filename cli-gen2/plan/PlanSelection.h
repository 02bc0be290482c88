#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/plan/LoadPlanObject.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QObject>
#include <QString>
#include <QUuid>

namespace ZUN::CLI {

// The plan options that stop, start, delete and details share: exactly one of --id and
// -n/--name names the plan, which a lookup then finds.
namespace PlanSelection {

// Reads an id as the five groups of hexadecimal digits, with both braces or none and nothing
// else; any other text, and the all-zero id, give the null id.
QUuid parseId(const QString& text);

// Checks the two options and makes the lookup they ask for, a child of `owner`. Null when the
// options are refused (neither, both, or an id that is not one), with the message printed and
// `*result` set to ProcessInvalidOptions.
LoadPlanObject* createLookup(QObject* owner, const QCommandLineParser& parser,
                             const QCommandLineOption& idOption, const QCommandLineOption& nameOption,
                             int* result);

// The rest of process() for a command that acts on one plan, once its options are parsed: checks
// the two options and starts the lookup, whose finished() comes to `onLookupFinished` of `command`.
// Answers what process() returns: ProcessFailed when the lookup's request cannot be sent.
template <class Command>
int startLookup(Command* command, const QCommandLineParser& parser, const QCommandLineOption& idOption,
                const QCommandLineOption& nameOption, void (Command::*onLookupFinished)()) {
    int result = CommandBase::ProcessInvalidOptions;
    LoadPlanObject* lookup = createLookup(command, parser, idOption, nameOption, &result);
    if (!lookup)
        return result;
    QObject::connect(lookup, &LoadPlanObject::finished, command, onLookupFinished);
    return lookup->exec() ? CommandBase::ProcessStarted : CommandBase::ProcessFailed;
}

// The plan that the finished lookup `sender` found, the lookup released. Null when the sender is no
// lookup, or when it found nothing: then the run of `command` fails (the lookup said why).
template <class Command>
QSharedPointer<ZUN::Info::Plan::PlanObject> foundPlan(QObject* sender, Command* command) {
    auto* lookup = qobject_cast<LoadPlanObject*>(sender);
    if (!lookup)
        return {};
    lookup->deleteLater();
    const auto plan = lookup->planObject();
    if (!plan)
        emit command->error(QString());
    return plan;
}

} // namespace PlanSelection

} // namespace ZUN::CLI
