/*
 * Turns the options that name a plan into a lookup that is ready to start. createLookup() settles
 * first which of the two options was given, then reads its value; ids go through parseId(), so a
 * malformed one is refused here and never reaches the service.
 */
#include "cli-gen2/plan/PlanSelection.h"

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/plan/LoadPlanObject.h"
#include "platform/core/KorDebug.h"

#include <QRegularExpression>

namespace ZUN::CLI::PlanSelection {

namespace {
QString joinedNames(const QCommandLineOption& option) {
    return option.names().join(QLatin1Char(','));
}
} // namespace

QUuid parseId(const QString& text) {
    // QUuid alone would also take a text that merely starts with an id, or has one brace.
    static const QRegularExpression form(
        QStringLiteral("^(\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}|"
                       "[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12})$"));
    // Braces are matched as a pair by the two alternatives, so an id with only the opening one
    // fits neither and gives the null id.
    if (!form.match(text).hasMatch())
        return QUuid();
    return QUuid(text);
}

LoadPlanObject* createLookup(QObject* owner, const QCommandLineParser& parser,
                             const QCommandLineOption& idOption, const QCommandLineOption& nameOption,
                             int* result) {
    // Presence is what counts, not the value: a name option given with an empty text still counts
    // as set.
    const bool byId = parser.isSet(idOption);
    const bool byName = parser.isSet(nameOption);
    if (!byId && !byName) {
        KOR::KorDebug("").output() << QObject::tr("Options ") << "[ " << joinedNames(idOption) << " ]"
                                   << QObject::tr(" or [ ") << joinedNames(nameOption) << " ]"
                                   << QObject::tr(" is mandatory");
        *result = CommandBase::ProcessInvalidOptions;
        return nullptr;
    }
    if (byId && byName) {
        KOR::KorDebug("").output() << QObject::tr("Parameter conflict: ") << "[ " << joinedNames(idOption)
                                   << " ]" << QObject::tr(" and [ ") << joinedNames(nameOption) << " ]";
        *result = CommandBase::ProcessInvalidOptions;
        return nullptr;
    }
    // Exactly one option is set from here on, so without a name it must be the id.
    if (byName)
        return new LoadPlanObject(parser.value(nameOption).trimmed(), owner);
    const QString text = parser.value(idOption).trimmed();
    const QUuid id = parseId(text);
    // An id of zeros fits the pattern but is null as well, and is refused with the same message.
    if (id.isNull()) {
        KOR::KorDebug("").output() << QObject::tr("Invalid format data for ID: ") << text << "\n";
        *result = CommandBase::ProcessInvalidOptions;
        return nullptr;
    }
    return new LoadPlanObject(id, owner);
}

} // namespace ZUN::CLI::PlanSelection
