/*
 * Supplies the help screens and parser error texts, and ends the process after showing one. The
 * show functions pick a text by number, add line breaks and hand it to custom_exit together with
 * the exit status. The add-account screen is the only one built at run time: it depends on the
 * product mode, the branding and the provider table.
 */
#include "cli-classic/TextGenerator.h"

#include "common/ExitStatus.h"
#include "definitions/Branding.h"
#include "definitions/CloudTypes.h"
#include "platform/core/Functions.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"

#include <QVector>

#include <algorithm>

namespace zun::text_generator_new {

// A number outside the enumeration gives an empty text, not an error, so a new screen needs a case
// here as well as its enumerator.
QString help_text(int which) {
    switch (which) {
    case help_edit_common:
        return TEXT_IMPL::COMMON::edit_common();
    case help_add_account:
        return TEXT_IMPL::COMMON::add_account();
    case help_plan:
        return TEXT_IMPL::COMMON::plan();
    default:
        return QString();
    }
}

// Several of these texts end in " : " because the caller's detail is appended to them.
QString error_text(int which) {
    switch (which) {
    case error_rrs_sia_together:
        return TEXT_IMPL::COMMON::error_rrs_sia_together();
    case error_unregistered_node:
        return TEXT_IMPL::COMMON::error_unregistered_node();
    case error_unexpected_param:
        return TEXT_IMPL::COMMON::error_unexpected_param();
    case error_params_simultaneously:
        return TEXT_IMPL::COMMON::error_params_simultaneously();
    default:
        return QString();
    }
}

// Declared as not returning, which holds only as long as custom_exit ends the process.
void show_help(help_enumerator which) {
    SHARED::functions::custom_exit(help_text(which) + QStringLiteral("\n"), ZUN::CLI::ExitStatus::Success);
}

// Lets a command call this first: with arguments present it falls through and the command goes on,
// without them the process ends here.
void show_help(const QStringList& args, help_enumerator which) {
    if (args.isEmpty())
        show_help(which);
}

// For error_unexpected_param with the detail "-x" the output is an empty line, then
// "Error:Unexpected param : -x".
void show_error(error_enumerator which, const QString& detail) {
    SHARED::functions::custom_exit(QStringLiteral("\nError:") + error_text(which) + detail +
                                       QStringLiteral("\n"),
                                   ZUN::CLI::ExitStatus::Classic::Failure);
}

} // namespace zun::text_generator_new

namespace TEXT_IMPL::COMMON {

QString edit_common() {
    return QStringLiteral("editAccount -d accountName \n\t provide valid account name for more info");
}

QString plan() {
    return QStringLiteral(
        "plan < -r PlanName | -s PlanName| -l >\n\t-r PlanName  run plan PlanName now.\n\t-s "
        "PlanName  stop plan PlanName now.\n\t-l list all plan names and ids \n\t-f specify to run "
        "backup plan in force full mode.\n\t-h show help");
}

// A standalone product gets a short screen that lists the storage types from the provider table.
// Otherwise the screen describes the options themselves and does not use the table.
QString add_account() {
    if (SHARED::defines::common::is_standalone()) {
        return QStringLiteral(
                   "addAccount -st StorageType\n\t -st storageType: for more info select one storage "
                   "type\n\t     storageTypes:") +
               storage_types(KOR::Cloud::Providers) +
               QStringLiteral("\n\nTo see the help info about any command, input:\n  zun <command> -h");
    }
    QString text = QStringLiteral(
        "addAccount -d DisplayName -st StorageType [-bp backup_prefix] [-ssl <yes(default) | no>]");
    text += QStringLiteral(
        "\n\t -bp backupPrefix   : Backup prefix to differentiate between backups from different "
        "computers. Optional, by default is computer name");
    text += QStringLiteral("\n\t -ssl <yes | no>    : Use SSL. Possible values: yes(default), no");
    // The storage type section appears only when the branding enables file system accounts,
    // although the usage line names -st either way.
    if (ZUN::Defines::Rebranding::instance()
            ->value(ZUN::Defines::RebrandingKeys::FileSystemAccount::Enabled)
            .toBool())
        text += QStringLiteral(
            "\n\t -st Storage type   : for more info select one storage type\n\t     StorageTypes "
            "  :\n\t       - FileSystem");
    text += QStringLiteral("\n\t -h                 : Show help");
    return text;
}

// Collects pointers to the rows, so the sort leaves the table itself untouched. An empty table, or
// one whose rows name no option words, gives an empty text.
QString storage_types(const KOR::Cloud::ProviderTable& table) {
    QVector<const KOR::Cloud::ProviderRow*> listed;
    for (const KOR::Cloud::ProviderRow& row : table) {
        if (row.optionNames[0] != nullptr)
            listed.append(&row);
    }
    // Stable, so rows with an equal place keep their table order: places 2, 1, 2 for rows A, B, C
    // give B, A, C.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto* left, const auto* right) { return left->zunPlace < right->zunPlace; });
    QString text;
    // Each entry begins with its own line break, so the list can directly follow a heading. A row
    // without a zunName is shown under its general name.
    for (const KOR::Cloud::ProviderRow* row : listed)
        text += QStringLiteral("\n\t       - ") +
                QString::fromLatin1(row->zunName != nullptr ? row->zunName : row->name);
    return text;
}

QString error_rrs_sia_together() {
    return QStringLiteral("Cannot set RRS & Standard-IA simultaneously");
}

QString error_unregistered_node() {
    return QStringLiteral("Unregistered node : ");
}

QString error_unexpected_param() {
    return QStringLiteral("Unexpected param : ");
}

QString error_params_simultaneously() {
    return QStringLiteral("This params can't be used simultaneously : ");
}

} // namespace TEXT_IMPL::COMMON
