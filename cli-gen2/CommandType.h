#pragma once

namespace ZUN::CLI {

// Kind of an account command group; handed to every account command it creates.
enum CommandType { AddCommand = 0, EditCommand = 1 };

} // namespace ZUN::CLI
