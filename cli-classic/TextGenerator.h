#pragma once

#include <QString>
#include <QStringList>

// Help screens and parser error texts that end the classic program.
namespace zun::text_generator_new {

enum help_enumerator : int { help_edit_common = 0, help_add_account = 1, help_plan = 2 };

enum error_enumerator : int {
    error_rrs_sia_together = 0,
    error_unregistered_node = 1,
    error_unexpected_param = 2,
    error_params_simultaneously = 3
};

// Shows the help text and ends the process with the help status.
[[noreturn]] void show_help(help_enumerator which);
// The same when `args` is empty; otherwise returns at once without output.
void show_help(const QStringList& args, help_enumerator which);
// Shows "\nError:" + the error's text + detail and ends the process with the error status.
[[noreturn]] void show_error(error_enumerator which, const QString& detail);

// The texts the two functions show, for callers that print them themselves.
QString help_text(int which);
QString error_text(int which);

} // namespace zun::text_generator_new

namespace KOR::Cloud {
class ProviderTable;
}

namespace TEXT_IMPL::COMMON {
QString edit_common();
QString plan();
QString add_account();
// The list of storage types that addaccount's help shows: the table's rows that name option words,
// one line each.
QString storage_types(const KOR::Cloud::ProviderTable& table);
QString error_rrs_sia_together();
QString error_unregistered_node();
QString error_unexpected_param();
QString error_params_simultaneously();
} // namespace TEXT_IMPL::COMMON
