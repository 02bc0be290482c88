#include "cli-classic/Node.h"

#include "cli-classic/CommandsParser.h"

node::node(const std::string& name, Setter setter, bool isFlag, int id)
    : m_isFlag(isFlag)
    , m_name(name)
    , m_setter(std::move(setter))
    , m_id(id) {}

node::~node() {
    qDeleteAll(m_children);
    qDeleteAll(m_groups);
}

void node::append_node(const std::string& name, Setter setter, bool isFlag, int id) {
    m_children.append(new node(name, std::move(setter), isFlag, id));
}

bool node::search_depend_node(int id, node*& found) {
    if (m_id == id) {
        found = this;
        return true;
    }
    for (node* child : qAsConst(m_children)) {
        if (child->search_depend_node(id, found))
            return true;
    }
    return false;
}

bool node::append_depricated_node(const QList<int>& ids, int id) {
    node* owner = nullptr;
    if (!search_depend_node(id, owner))
        return false;
    owner->m_groups.append(new QList<int>(ids));
    return true;
}

void node::fill_node(QStringList& tokens) {
    if (m_isFlag) {
        m_found = true;
        if (m_setter)
            m_setter(QStringLiteral("true"));
    } else if (!tokens.isEmpty()) {
        m_found = true;
        const QString value = tokens.takeFirst();
        if (m_setter)
            m_setter(value);
    }
    while (!tokens.isEmpty()) {
        node* child = zun::PARSER::_private::search_node(tokens.constFirst(), m_children);
        if (!child)
            break;
        tokens.removeFirst();
        child->fill_node(tokens);
    }
}

void node::validate_node() {
    zun::PARSER::_private::validate_searched_nodes(m_children, m_groups);
}
