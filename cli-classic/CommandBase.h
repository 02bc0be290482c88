#pragma once

#include "cli-classic/CommandsParser.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Cli::Command {

// Base of the classic commands written as classes: the words after the command word, the values
// the registered setters store by option name, and the parser that fills them.
class Base {
public:
    explicit Base(const QStringList& args);
    virtual ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    virtual void exec() = 0;

protected:
    // Registers the command's options on parser(); each setter stores into options().
    virtual void registerArgs() = 0;
    // Registers, parses once and says whether the words were understood.
    virtual bool parseArgs();

    const QStringList& args() const { return m_args; }
    QMap<QString, QString>& options() { return m_options; }
    zun::PARSER::commands_parser& parser() { return *m_parser; }

private:
    QStringList m_args;
    QMap<QString, QString> m_options;
    zun::PARSER::commands_parser* m_parser;
};

} // namespace Cli::Command
