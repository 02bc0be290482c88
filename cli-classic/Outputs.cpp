/*
 * Assembles the help texts of the classic commands and returns them as strings, leaving the
 * printing to the caller. The two command overviews start with the product name from the branding
 * and end with the same closing part, while the plan screens pass the current PlanHelpOffer on to
 * the builders in PlanHelp. Mode and branding are read again on each call, so nothing is cached
 * here.
 */
#include "cli-classic/Outputs.h"

#include "cli-classic/PlanHelp.h"
#include "definitions/Branding.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"

#include <QCoreApplication>

namespace Outputs {

namespace {

QString productName() {
    return ZUN::Defines::Rebranding::instance()
        ->value(ZUN::Defines::RebrandingKeys::General::ProductName)
        .toString();
}

// Starts with a line break because the text before it may stop without one. After the
// checkNewVersion entry it ends that line; after a part that already ends with a line break it
// leaves a blank line above the version entry.
QString closing() {
    return QStringLiteral(
        "\n version            - Version\n\n\nTo see the help info about any command, input:\n zun "
        "<command> -h\n");
}

} // namespace

QString common_help() {
    const bool standalone = SHARED::defines::common::is_standalone();
    QString text = productName();
    text += QStringLiteral(" Commands Help:\n\nPlan commands:\n plan               - Run custom plan now | "
                           "list plans\n deletePlan        "
                           " - Delete plan\n getPlanDetails     - Get plan details\n\n addBackupPlan      - "
                           "Create a new plan to backup "
                           "files to cloud storage\n editBackupPlan     - Edit an existing backup plan\n "
                           "addRestorePlan     - Create a "
                           "new plan to restore files from cloud storage\n editRestorePlan    - Edit an "
                           "existing restore plan\n\nAccount "
                           "commands\n account            - Account list");
    // Standalone mode lists addAccount whatever the branding says; otherwise the file system
    // account setting decides. The account line above has no line break at its end, so this entry
    // and the editAccount entry each bring their own in front, and the list stays whole with or
    // without addAccount.
    if (standalone || ZUN::Defines::Rebranding::instance()
                          ->value(ZUN::Defines::RebrandingKeys::FileSystemAccount::Enabled)
                          .toBool())
        text += QStringLiteral("\n addAccount         - Add backup destination storage");
    text += QStringLiteral("\n editAccount        - Edit account\n deleteAccount      - Delete account\n");
    text +=
        QStringLiteral("\nLogging\n sendLog            - Send Error Report\n saveLog            - Save Error "
                       "Report\n Logging settings can be changed with 'zun option -set logging'\n");
    text += QStringLiteral(
        "\nGeneral settings\n option -get        - Get the current value for a setting\n option "
        "-set        - Set a new value for a setting\n\n exportConfig       - Export backup "
        "configuration to the specific file\n importConfig       - Import backup configuration "
        "from the file\n");
    if (standalone)
        text += QStringLiteral("\n checkNewVersion    - Check for a new version of program");
    text += closing();
    return text;
}

QString tavLimitedHelp() {
    return productName() + QStringLiteral(" Commands Help:\n") +
           QStringLiteral("\nLogging\n sendLog            - Send Error Report\n saveLog            - Save "
                          "Error Report\n") +
           closing();
}

QString get_plan_details() {
    return QStringLiteral(
        "getPlanDetails <-n <planName | planId> | -id planId> [-json]\n\t-n     Plan name or plan id, "
        "minimum 4 first symbols\n\t-id    plan id, minimum 4 first symbols\n\t-json  output in json "
        "format\n\t-h     show help\n");
}

QString export_configuration() {
    return QStringLiteral(
        "exportConfig -f <filePath> [-rp]\n\t-f   Specify path to export file\n\t-rp  specify to remove "
        "encryption passwords (should be specified during import via the Import Configuration "
        "dialog. Not supported in importConfig command.)\n\t-h   show help\n");
}

QString import_configuration() {
    // Fills the %1 behind the -m description. Outside this mode an empty string goes in, so that
    // the marker does not show in the help.
    const QString managed =
        SHARED::defines::common::is_tav()
            ? QCoreApplication::translate("Outputs", " (only for local filesystem accounts)")
            : QString();
    // The English text is also the key of the translation lookup, so changing a word here drops
    // the translation until the catalogue has the new text. The marker is filled after the lookup
    // and must therefore stay in each translation.
    return QCoreApplication::translate(
               "Outputs",
               "importConfig -f <filePath> [-m]\n\tNote: your settings, cloud accounts and backup, restore "
               "plans will be "
               "overwritten from selected configuration archive\n\t-f   Specify path to configuration "
               "archive "
               "file\n\t-m   specify to replace backup prefix in the imported accounts with current machine "
               "name%1\n\t-h   show help")
        .arg(managed);
}

QString add_backup_plan(bool edit) {
    return backupPlanScreen(PlanHelpOffer::current(), edit);
}

QString edit_backup_plan() {
    return add_backup_plan(true);
}

QString add_restore_plan(bool edit) {
    return restorePlanScreen(PlanHelpOffer::current(), edit);
}

QString edit_restore_plan() {
    return add_restore_plan(true);
}

} // namespace Outputs
