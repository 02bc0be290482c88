/*
 * Parses the arguments of a command, checks its options and prepares a log text with secret values
 * masked. exec and execNoArgs answer a help word themselves and leave the rest to initProcess. The
 * lists of option names are static, so what one command registers with addOption also affects the
 * checks and the masking of the others. The helpers that check options read the parser's result,
 * so they need a parsed line.
 */
#include "cli-gen2/CommandBase.h"

#include "cli-gen2/PendingItems.h"
#include "common/SecretOptions.h"
#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"

#include <QCoreApplication>

namespace ZUN::CLI {

const QString CommandBase::Help = QStringLiteral("help");
const QString CommandBase::Edit = QStringLiteral("edit");
const QString CommandBase::Account = QStringLiteral("account");

QStringList CommandBase::s_optionNames;
QStringList CommandBase::s_optionsForLog;
QSet<QString> CommandBase::s_optionsNotForLog;
bool CommandBase::s_runEnded = false;

namespace {
QString joinedNames(const QCommandLineOption& option) {
    return option.names().join(QLatin1Char(','));
}
} // namespace

CommandBase::CommandBase(const QString& name, const QString& helpMessage, QObject* parent, bool viewItemsHelp)
    : QObject(parent)
    , m_helpKeys{Help, tr("-h"), tr("--help")}
    , m_name(name)
    , m_helpMessage(helpMessage)
    , m_viewItemsHelp(viewItemsHelp) {}

CommandBase::CommandBase(const HelpLine& line, QObject* parent, bool viewItemsHelp)
    : CommandBase(line.name, line.message, parent, viewItemsHelp) {}

bool CommandBase::isLoggable(const QString& optionName) {
    // A refusal wins across commands: if one command adds a name as not loggable, the name is
    // masked even where another adds it as loggable.
    return !SecretOptions::contains(optionName) && !s_optionsNotForLog.contains(optionName);
}

bool CommandBase::declaredLoggable(const QString& optionName) {
    // Stricter than isLoggable: a name that no command declared can pass there but fails here.
    return s_optionsForLog.contains(optionName) && !s_optionsNotForLog.contains(optionName);
}

QString CommandBase::help() const {
    return listingLine(m_name, m_helpMessage);
}

QString CommandBase::listingLine(const QString& name, const QString& helpMessage) {
    QString line;
    // These two names are listed without the leading tab.
    if (name != tr("version") && name != tr("check_update"))
        line += QLatin1Char('\t');
    line += name;
    // A name three characters short of maxCommandLength gets three spaces; a longer one gets none
    // and pushes the dash to the right.
    line += QString(qMax(0, maxCommandLength - name.size()), QLatin1Char(' '));
    line += QStringLiteral(" - ");
    line += helpMessage;
    return line;
}

void CommandBase::helpMessageExt() const {
    KOR::KorDebug("").output() << m_name << "  - " << m_helpMessage << "\n" << m_parser.helpText();
}

int CommandBase::exec(const QStringList& arguments) {
    // No arguments means help here, whereas execNoArgs runs the command in that case.
    if (arguments.isEmpty() || isHelpKey(arguments.constFirst())) {
        helpMessageExt();
        return ProcessHelpShown;
    }
    return initProcess(arguments) ? ProcessStarted : ProcessUnknownCommand;
}

int CommandBase::execNoArgs(const QStringList& arguments) {
    if (!arguments.isEmpty() && isHelpKey(arguments.constFirst())) {
        helpMessageExt();
        // execNoArgs reports help as ProcessDone and exec as ProcessHelpShown;
        // Application::exitStatusOf turns both into success.
        return ProcessDone;
    }
    return initProcess(arguments) ? ProcessStarted : ProcessUnknownCommand;
}

bool CommandBase::initProcess(const QStringList& arguments) {
    // The Qt parser takes the first entry as the program name and skips it, so without the path
    // the first real argument would be lost.
    const QStringList line = QStringList{QCoreApplication::applicationFilePath()} + arguments;
    if (!m_parser.parse(line)) {
        KOR::KorDebug("").output() << m_parser.errorText();
        return false;
    }
    const QStringList words = m_parser.positionalArguments();
    // A word may be the option of any command, also of one this run did not need so far: only a
    // command line with such words needs the whole tree.
    if (!words.isEmpty())
        PendingItems::makeEvery();
    for (const QString& word : words) {
        // With an option --name registered, a bare word "name" stops the command here instead of
        // passing as a positional argument. An ordinary word that equals an option name is refused
        // too.
        if (s_optionNames.contains(word)) {
            KOR::KorDebug("").output() << "Missing ('-','--') before option [" << word << "]"
                                       << "\n";
            return false;
        }
    }
    // The log text needs only the result of the parse above. process() parses the same line again
    // and can end the program itself for a built-in help or version option.
    createLogInfo();
    m_parser.process(line);
    return true;
}

void CommandBase::addOption(const QCommandLineOption& option, bool loggable) {
    const QStringList names = option.names();
    // Only options added through addOption join the shared names; addParserOption alone makes an
    // option known to this parser but not to the missing-dash check.
    s_optionNames += names;
    addParserOption(option);
    if (loggable) {
        s_optionsForLog += names;
    } else {
        for (const QString& name : names)
            s_optionsNotForLog.insert(name);
    }
}

void CommandBase::addParserOption(const QCommandLineOption& option) {
    m_parser.addOption(option);
    // Each spelling of an option maps to the same key, such as "n,name", so createLogInfo can
    // count mentions across spellings.
    const QString key = joinedNames(option);
    for (const QString& name : option.names()) {
        m_optionKeys.insert(name, key);
        if (!option.valueName().isEmpty())
            m_valueOptions.insert(name);
    }
}

void CommandBase::createLogInfo() {
    // The parser gives the values of an option in the order they were given, whichever of its
    // names each one used: the n-th mention of an option shows its n-th value.
    QHash<QString, int> mentions;
    const QStringList found = m_parser.optionNames();
    // For "-n a --name b" both spellings share one counter, so the mentions are 0 and 1 and pick
    // the values a and b.
    for (const QString& name : found)
        addToLogInfo(name, mentions[m_optionKeys.value(name, name)]++);
}

void CommandBase::addToLogInfo(const QString& optionName, int mention) {
    if (!m_parser.isSet(optionName))
        return;
    m_logInfo.append((optionName.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + optionName);
    // Masking comes before the switch test, so a hidden option shows the mask whether or not it
    // takes a value.
    if (!isLoggable(optionName)) {
        m_logInfo.append(QStringLiteral("****"));
        return;
    }
    // A switch has no value to show; asking the parser for one would only warn.
    if (!m_valueOptions.contains(optionName)) {
        // The empty entry keeps name and value in pairs.
        m_logInfo.append(QString());
        return;
    }
    const QStringList given = m_parser.values(optionName);
    // The index is held to the last value. If there are none it becomes -1, for which value()
    // returns an empty string.
    m_logInfo.append(given.value(qMin(mention, given.size() - 1)).trimmed());
}

bool CommandBase::setOptionalOption(const QCommandLineOption& option, QVariant& value) {
    // An absent option leaves the caller's value untouched, so a default set beforehand survives.
    if (m_parser.isSet(option))
        value = m_parser.value(option).trimmed();
    return true;
}

bool CommandBase::setMandatoryOption(const QCommandLineOption& option, QVariant& value) {
    // Presence is what counts: an option given with an empty value passes.
    if (m_parser.isSet(option)) {
        value = m_parser.value(option).trimmed();
        return true;
    }
    KOR::KorDebug("").output() << "Option "
                               << "[ " << joinedNames(option) << " ]"
                               << " is mandatory.\n";
    return false;
}

bool CommandBase::setSwitchModeOption(const QCommandLineOption& option, QVariant& value, bool mandatory) {
    if (m_parser.isSet(option)) {
        const QString text = m_parser.value(option);
        // The text is looked up exactly as given, without the trimming that the two setters above
        // do.
        if (SwitchModeValue.contains(text)) {
            value = SwitchModeValue.value(text);
            return true;
        }
        KOR::KorDebug("").output() << "Options "
                                   << "[ " << joinedNames(option) << " ]"
                                   << " must be 'true' or 'false'.\n";
        return false;
    }
    if (mandatory) {
        KOR::KorDebug("").output() << "Options "
                                   << "[ " << joinedNames(option) << " ]"
                                   << " is mandatory.\n";
        return false;
    }
    // An absent optional switch passes and leaves the value unchanged.
    return true;
}

bool CommandBase::setSwitchModeOption(const QCommandLineOption& option, bool mandatory) {
    // This form only validates; the converted value is dropped.
    QVariant discarded;
    return setSwitchModeOption(option, discarded, mandatory);
}

bool CommandBase::checkIncompatibleParams(const QCommandLineOption& a, const QCommandLineOption& b) {
    if (m_parser.isSet(a) && m_parser.isSet(b)) {
        KOR::KorDebug("").output() << "Options "
                                   << "[ " << joinedNames(a) << " ]"
                                   << " and [ " << joinedNames(b) << " ]"
                                   << " are incompatible.\n";
        return false;
    }
    return true;
}

bool CommandBase::checkMandatoryParams(const QCommandLineOption& a, const QCommandLineOption& b) {
    // Giving both options passes here; checkExactlyOneOf also refuses that case.
    if (!m_parser.isSet(a) && !m_parser.isSet(b)) {
        KOR::KorDebug("").output() << "Options "
                                   << "[ " << joinedNames(a) << " ]"
                                   << " or [ " << joinedNames(b) << " ]"
                                   << " is mandatory.\n";
        return false;
    }
    return true;
}

bool CommandBase::checkExactlyOneOf(const QCommandLineOption& first, const QCommandLineOption& second) {
    const bool hasFirst = m_parser.isSet(first);
    const bool hasSecond = m_parser.isSet(second);
    // Equal flags mean both or neither: both given is a conflict, neither is a missing option.
    if (hasFirst == hasSecond) {
        if (hasFirst)
            KOR::KorDebug("").output() << "Parameter conflict: "
                                       << "[ " << joinedNames(first) << " ]"
                                       << " and [ " << joinedNames(second) << " ]";
        else
            KOR::KorDebug("").output() << "Options "
                                       << "[ " << joinedNames(first) << " ]"
                                       << " or [ " << joinedNames(second) << " ]"
                                       << " is mandatory";
        return false;
    }
    return true;
}

QStringList CommandBase::checkAllowValue(const QStringList& values, const QSet<QString>& allowed) {
    // Rejected values keep their order and duplicates: a, b, a with only b allowed gives a, a. An
    // empty result means that every value was accepted.
    QStringList rejected;
    for (const QString& value : values) {
        if (!allowed.contains(value))
            rejected.append(value);
    }
    return rejected;
}

} // namespace ZUN::CLI
