/*
 * Matches command words against registered options and runs their setters. Registration comes
 * first: parents before their children, since a parent is looked up at once. The parse then takes
 * words from the front of the list, finds the top-level node for each and hands that node the
 * remaining words. Exclusive groups are checked last, because only then is it known which options
 * were given.
 */
#include "cli-classic/CommandsParser.h"

#include "cli-classic/RunResult.h"
#include "cli-classic/TextGenerator.h"
#include "platform/core/KorDebug.h"

#include <QRegularExpression>

namespace zun::PARSER {

namespace {

// Asks each top-level node in registration order, so if two nodes share an id the first one
// answers.
node* findNode(QList<node*>& nodes, int id) {
    for (node* candidate : qAsConst(nodes)) {
        node* found = nullptr;
        if (candidate->search_depend_node(id, found))
            return found;
    }
    return nullptr;
}

} // namespace

commands_parser::~commands_parser() {
    qDeleteAll(m_groups);
    qDeleteAll(m_nodes);
}

// String literals need this overload: without it they would convert equally well to QString and
// std::string, and the call would be ambiguous. The name must not be null.
void commands_parser::register_node(const char* name, Setter setter, bool isFlag, int id, int parentId) {
    register_node(std::string(name), std::move(setter), isFlag, id, parentId);
}

void commands_parser::register_node(const QString& name, Setter setter, bool isFlag, int id, int parentId) {
    register_node(name.toStdString(), std::move(setter), isFlag, id, parentId);
}

void commands_parser::register_node(const std::string& name, Setter setter, bool isFlag, int id,
                                    int parentId) {
    if (parentId == -1) {
        m_nodes.append(new node(name, std::move(setter), isFlag, id));
        return;
    }
    node* parent = findNode(m_nodes, parentId);
    if (!parent) {
        text_generator_new::show_error(text_generator_new::error_unregistered_node,
                                       QStringLiteral("Can't find optional node enum:") +
                                           QString::number(id) + QStringLiteral(" arg = ") +
                                           QString::fromStdString(name));
    }
    parent->append_node(name, std::move(setter), isFlag, id);
}

// The ids are not checked here. One that belongs to no node is simply never counted when the
// groups are validated.
void commands_parser::register_depricated_node(const QList<int>& ids, int parentId) {
    if (parentId == -1) {
        m_groups.append(new QList<int>(ids));
        return;
    }
    node* parent = findNode(m_nodes, parentId);
    if (!parent) {
        const QString text = QStringLiteral("Unregistered node : ") + QString::number(parentId);
        KOR::KorDebug("").output() << text;
        KOR::KorDebug("ZUN").error() << text;
        return;
    }
    parent->groups().append(new QList<int>(ids));
}

void commands_parser::start_parse() {
    while (!m_tokens.isEmpty()) {
        const QString token = m_tokens.takeFirst();
        node* matched = _private::search_node(token, m_nodes);
        if (!matched) {
            // Setters of earlier options have already run, so their values are stored although the
            // parse failed; callers must check getIsError() before using them. The flag is not
            // reset, which makes a parser good for one parse.
            m_isError = true;
            Cli::RunResult::markFailed();
            KOR::KorDebug("").output() << "Unexpected node : " << token << "\n";
            KOR::KorDebug("ZUN").error().nospace()
                << "Unexpected node : " << (_private::is_option_word(token) ? token : QStringLiteral("****"));
            return;
        }
        matched->fill_node(m_tokens);
    }
    _private::validate_searched_nodes(m_nodes, m_groups);
}

// Only the first occurrence counts, and letter case matters, unlike in the parse. The following
// token is taken whatever it looks like: in "-p -f" the value of -p is "-f". A flag that is the
// last token gives false when a value is wanted.
bool commands_parser::get_existing_flag(QString* value, const QString& flag, const QStringList& tokens,
                                        bool withValue) {
    const int at = tokens.indexOf(flag);
    if (at < 0)
        return false;
    if (!withValue)
        return true;
    if (at + 1 >= tokens.size())
        return false;
    if (!value) {
        KOR::KorDebug("ZUN").critical().nospace()
            << "Can't parse input stringlist, flag value ptr does not specified! flag name: " << flag;
        return false;
    }
    *value = tokens.at(at + 1);
    return true;
}

namespace _private {

node* search_node(const QString& token, QList<node*>& siblings) {
    const QString wanted = token.toLower();
    for (node* candidate : qAsConst(siblings)) {
        if (QString::fromStdString(candidate->name()).toLower() == wanted)
            return candidate;
    }
    return nullptr;
}

// Collects the names of the given options group by group. For ids 1, 2 and 3 with 1 and 3 given,
// the list holds two names and the error is shown; with only 3 given it holds one and passes. An
// id repeated within a group would be counted twice, so the ids must differ.
void validate_searched_nodes_impl(QList<node*>& siblings, QList<QList<int>*>& groups) {
    for (QList<int>* group : qAsConst(groups)) {
        QStringList given;
        for (int id : qAsConst(*group)) {
            for (node* sibling : qAsConst(siblings)) {
                node* found = nullptr;
                if (sibling->search_depend_node(id, found) && found->found())
                    given.append(QString::fromStdString(found->name()));
            }
        }
        if (given.size() >= 2)
            text_generator_new::show_error(text_generator_new::error_params_simultaneously,
                                           given.join(QLatin1Char(',')));
    }
}

void validate_searched_nodes(QList<node*>& siblings, QList<QList<int>*>& groups) {
    validate_searched_nodes_impl(siblings, groups);
    // The top-level groups are checked before each node validates itself.
    for (node* sibling : qAsConst(siblings))
        sibling->validate_node();
}

bool is_option_word(const QString& token) {
    // Digits do not fit the form: --dry-run passes, but -p4 and a lone dash do not, so the log
    // shows asterisks for them.
    static const QRegularExpression optionWord(QStringLiteral("^--?[A-Za-z][A-Za-z-]*$"));
    return optionWord.match(token).hasMatch();
}

} // namespace _private

} // namespace zun::PARSER
