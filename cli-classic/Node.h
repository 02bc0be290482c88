#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// One option of the classic parser with the sub-options that may follow it. A node owns its
// children and its exclusive groups.
class node {
public:
    using Setter = std::function<void(const QString&)>;

    node(const std::string& name, Setter setter, bool isFlag, int id);
    ~node();
    node(const node&) = delete;
    node& operator=(const node&) = delete;

    void append_node(const std::string& name, Setter setter, bool isFlag, int id);
    // The first node with the id in this subtree, this node first, then each child's subtree.
    bool search_depend_node(int id, node*& found);
    // Attaches the group to the node with the id in this subtree; false when there is none.
    bool append_depricated_node(const QList<int>& ids, int id);
    // Takes this option's value (a value option) and then the sub-options that follow it.
    void fill_node(QStringList& tokens);
    // Checks the exclusive groups of this node's children, then one level further down.
    void validate_node();

    bool isFlag() const { return m_isFlag; }
    bool found() const { return m_found; }
    int id() const { return m_id; }
    const std::string& name() const { return m_name; }
    QList<node*>& children() { return m_children; }
    QList<QList<int>*>& groups() { return m_groups; }

private:
    bool m_isFlag;
    QList<node*> m_children;
    QList<QList<int>*> m_groups;
    std::string m_name;
    Setter m_setter;
    int m_id;
    bool m_found = false;
};
