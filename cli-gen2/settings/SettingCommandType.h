#pragma once

namespace ZUN::CLI {

// Whether a setting command reads (registered under "get") or changes (under "set") its setting.
enum SettingCommandType { SettingCommandGet = 0, SettingCommandSet = 1 };

} // namespace ZUN::CLI
