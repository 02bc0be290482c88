/*
 * Owns a command's parser and registers the options before parsing, since words match only options
 * already registered.
 */
#include "cli-classic/CommandBase.h"

namespace Cli::Command {

Base::Base(const QStringList& args)
    : m_args(args)
    , m_parser(new zun::PARSER::commands_parser) {}

Base::~Base() {
    delete m_parser;
}

bool Base::parseArgs() {
    registerArgs();
    m_parser->set_str_list_to_parse(m_args);
    m_parser->start_parse();
    return !m_parser->getIsError();
}

} // namespace Cli::Command
