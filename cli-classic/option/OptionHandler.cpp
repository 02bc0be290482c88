/*
 * Holds the settings, finds one by its short or long name and passes it the set or get request, or
 * prints the aligned list when the name is empty. The handler owns the settings and deletes them
 * when it is destroyed. An unknown name is reported and marks the run failed, and no setting is
 * called.
 */
#include "cli-classic/option/OptionHandler.h"

#include "cli-classic/RunResult.h"
#include "platform/core/KorDebug.h"

namespace ParseCommand {

namespace {

QString entry(const Option* option) {
    return option->shortName() + QLatin1Char('(') + option->longName() + QLatin1Char(')');
}

} // namespace

OptionHandler::~OptionHandler() {
    qDeleteAll(m_options);
}

// The pointer must not be null, since the look-up and the lists dereference the entries; if two
// settings share a name, the one added first is found.
void OptionHandler::addOption(Option* option) {
    m_options.append(option);
}

Option* OptionHandler::find(const QString& name) const {
    for (Option* option : m_options) {
        if (option->shortName().toLower() == name || option->longName().toLower() == name)
            return option;
    }
    KOR::KorDebug("").output() << tr("Unknown option specified ") << name << "\n";
    Cli::RunResult::markFailed();
    return nullptr;
}

void OptionHandler::setOption(const QString& name, const QHash<int, QString>& values) {
    if (name.isEmpty()) {
        ShowHelpSet();
        return;
    }
    if (Option* option = find(name))
        option->Set(values);
}

void OptionHandler::getOption(const QString& name) {
    if (name.isEmpty()) {
        ShowHelpGet();
        return;
    }
    if (Option* option = find(name))
        option->Get();
}

void OptionHandler::ShowHelpSet() {
    showList(QStringLiteral("option -set <default_option>\n\t -set <default_option>: Possible values:\n"));
}

void OptionHandler::ShowHelpGet() {
    showList(QStringLiteral("option -get <default_option>\n\t -get <default_option>: Possible values:\n"));
}

// Each entry is padded to two characters more than the longest one.
void OptionHandler::showList(const QString& heading) const {
    // For a list of just qs(-queuesize), 14 characters, and tc(-threadcount), 16 characters, width
    // is 16 and both are padded to 18.
    int width = 0;
    for (const Option* option : m_options)
        width = qMax(width, int(entry(option).size()));
    QTextStream& out = KOR::KorDebug("").output();
    out << heading;
    for (const Option* option : m_options)
        out << "\t\t" << entry(option).leftJustified(width + 2) << option->description() << "\n";
}

} // namespace ParseCommand
