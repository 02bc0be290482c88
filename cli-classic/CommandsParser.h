#pragma once

#include "cli-classic/Node.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace zun::PARSER {

// The classic program's option parser. A command registers its options as nodes and the groups
// of option ids that exclude each other, hands over the words after the command word and starts
// the parse: the tokens are walked once, each matched option's setter runs, the first token that
// names no option stops the parse, and only a complete parse checks the groups. Option names
// match in any letter case.
class commands_parser {
public:
    using Setter = std::function<void(QString)>;

    commands_parser() = default;
    ~commands_parser();
    commands_parser(const commands_parser&) = delete;
    commands_parser& operator=(const commands_parser&) = delete;

    // Parent id -1: a top-level option; otherwise the option follows the node of that id. An
    // unknown parent is a fault of the command and ends the process with an error screen.
    void register_node(const char* name, Setter setter, bool isFlag, int id = -1, int parentId = -1);
    void register_node(const QString& name, Setter setter, bool isFlag, int id = -1, int parentId = -1);
    void register_node(const std::string& name, Setter setter, bool isFlag, int id = -1, int parentId = -1);
    // At most one of the ids may be given, among the top level (-1) or the children of a node.
    void register_depricated_node(const QList<int>& ids, int parentId = -1);

    void set_str_list_to_parse(const QStringList& tokens) { m_tokens = tokens; }
    void start_parse();
    bool getIsError() const { return m_isError; }

    // Finds the flag in the tokens by exact text, with the token after it when a value is wanted.
    static bool get_existing_flag(QString* value, const QString& flag, const QStringList& tokens,
                                  bool withValue);

private:
    bool m_isError = false;
    QList<node*> m_nodes;
    QList<QList<int>*> m_groups;
    QStringList m_tokens;
};

namespace _private {
// The first sibling whose name equals the token, both in lower case; null when none.
node* search_node(const QString& token, QList<node*>& siblings);
// Ends the process when two or more options of one group were given.
void validate_searched_nodes_impl(QList<node*>& siblings, QList<QList<int>*>& groups);
void validate_searched_nodes(QList<node*>& siblings, QList<QList<int>*>& groups);
// True for a token that has the form of an option word; only those reach the log, since any
// other word may be a value such as a password.
bool is_option_word(const QString& token);
} // namespace _private

} // namespace zun::PARSER
