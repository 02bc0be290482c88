/*
 * Loads, edits, shows and stores the retention policy for file versions. process() first has
 * checkOptions() turn the stored strings into the working members, then in set mode readOptions()
 * lays the given options over them, and only then calls finish(). getOption() prints those members
 * and setOption() turns them back into strings. Because the members carry the stored policy, the
 * load has to come before the options are read.
 */
#include "cli-gen2/settings/RetentionPolicySetting.h"

#include "definitions/Branding.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

namespace {
namespace Markers = ZUN::Constants::RetentionPolicy;
using ZUN::DefaultSettings;

// The spelling matters: checkOptions() compares the stored text with exactly "true" or "false".
QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

RetentionPolicySetting::RetentionPolicySetting(const QString& name, const QString& description,
                                               SettingCommandType type)
    : BaseSetting(name, description, type)
    , m_deleteOlderOption(QStringList{QStringLiteral("d"), QStringLiteral("delete-version-older")},
                          tr("Enables 'Delete version older than' option. Possible values: true, false."),
                          QStringLiteral("deleteVersionOlder"))
    , m_ageOption(
          QStringLiteral("delete-version-older-age"),
          tr("Sets the period length for the 'delete-version-older' option. This parameter must be used "
             "with --delete-version-older and --delete-version-older-type parameters. Example: "
             "--delete-version-older true --delete-version-older-age 3 --delete-version-older-type Week"),
          QStringLiteral("deleteVersionOlderAge"))
    , m_ageTypeOption(
          QStringLiteral("delete-version-older-type"),
          tr("Sets the period type for the 'delete-version-older' option. This parameter is used with "
             "--delete-version-older and --delete-version-older-age parameters. Possible values: "
             "Month, Week, Day."),
          QStringLiteral("deleteVersionOlderType"))
    , m_dateTypeOption(QStringLiteral("delete-date-type"),
                       tr("Sets the period type for retention policy to count. This parameter is used with "
                          "--delete-version-older parameter. Possible values: backup-date, modification-date "
                          "(default)."),
                       QStringLiteral("deleteDataType"))
    , m_keepLastOption(
          QStringLiteral("keep-last-version"),
          tr("Enables/disables keeping the last file version on backup storage. Possible value: true, "
             "false."),
          QStringLiteral("keepLastVersion"))
    , m_keepVersionOption(
          QStringLiteral("keep-version"),
          tr("Enables keeping the specified number of file versions on backup storage. Possible "
             "value: true, false."),
          QStringLiteral("keepVersion"))
    , m_keepNumberOption(
          QStringLiteral("keep-version-number"),
          tr("Sets the numbers of file versions kept on backup storage. The value must be an integer "
             "and > 0."),
          QStringLiteral("keepNumberValues")) {
    addSetOption(m_deleteOlderOption);
    addSetOption(m_ageOption, false);
    addSetOption(m_ageTypeOption);
    addSetOption(m_dateTypeOption);
    addSetOption(m_keepLastOption);
    addSetOption(m_keepVersionOption);
    addSetOption(m_keepNumberOption);
}

bool RetentionPolicySetting::checkOptions() {
    const QString age = DefaultSettings::getSerializationSupportRetentionTime();
    const QStringList parts = age.split(QLatin1Char('.'));
    // Text without a dot has no separate day part and counts as disabled. The age then keeps its
    // initial 1 Day, so a set that only switches the age limit on stores "1.00:00:00".
    if (age == Markers::SerializationSupportRT_Disabled || parts.size() < 2) {
        m_deleteOlder = false;
    } else {
        // The stored form is days, a dot and a time: "21.00:00:00" gives 21. A day part that is no
        // number gives 0, which falls into the month branch as a length of 0.
        const qint64 days = parts.constFirst().toLongLong();
        m_deleteOlder = true;
        // Days that fit no int cannot have been stored by a set; they show as a length of 0.
        const auto length = [](qint64 value) { return value >= 0 && value <= INT_MAX ? int(value) : 0; };
        // The store holds days only, so the unit is worked out again, largest first: 30 becomes 1
        // Month, 21 becomes 3 Week and 10 stays 10 Day. 210 divides by both 30 and 7 and shows as
        // 7 Month. A period set as 30 Day therefore reads back as 1 Month.
        if (days % 30 == 0) {
            m_age = length(days / 30);
            m_ageType = AgeType::Month;
        } else if (days % 7 == 0) {
            m_age = length(days / 7);
            m_ageType = AgeType::Week;
        } else {
            m_age = length(days);
            m_ageType = AgeType::Day;
        }
    }
    m_backupDate = DefaultSettings::getRetentionUseBackupDate() == QLatin1String("true");
    // The key holds the opposite meaning, whether the last version is deleted, so "false" is what
    // means keep. Any other text reads as not kept.
    m_keepLastVersion = DefaultSettings::getRetentionDeleteLastVersion() == QLatin1String("false");
    const QString versions = DefaultSettings::getRetentionNumberOfVersions();
    if (versions == Markers::KeepNumberOfVersions_Disasbled) {
        m_keepVersions = false;
    } else {
        m_keepVersions = true;
        // Text that is no unsigned number gives 0, and a number above INT_MAX is also taken as 0,
        // so the conversion to int cannot turn negative.
        const uint number = versions.toUInt();
        m_versions = number <= INT_MAX ? int(number) : 0;
    }
    return true;
}

int RetentionPolicySetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    // The load runs in both modes. A set needs it too, since setOption() writes from the members
    // and would otherwise put their initial values in place of settings the user did not name.
    m_loaded = checkOptions();
    if (isSetMode() && !readOptions())
        return ProcessUnknownCommand;
    return finish();
}

bool RetentionPolicySetting::readOptions() {
    QVariant deleteOlder;
    if (!setSwitchModeOption(m_deleteOlderOption, deleteOlder, false))
        return false;
    // Only a valid variant replaces the loaded value. The same test guards the other switches
    // below, so an option left out keeps what the store had.
    if (deleteOlder.isValid())
        m_deleteOlder = deleteOlder.toBool();
    QVariant age;
    setOptionalOption(m_ageOption, age);
    QVariant keepLast;
    if (!setSwitchModeOption(m_keepLastOption, keepLast, false))
        return false;
    if (keepLast.isValid())
        m_keepLastVersion = keepLast.toBool();
    if (parser().isSet(m_dateTypeOption)) {
        const QString text = parser().value(m_dateTypeOption).trimmed();
        // The table is asked first because value() on an unknown key would give a default, and a
        // mistyped word would pass as a real type.
        if (!VersionTypeValue.contains(text)) {
            KOR::KorDebug("").output()
                << tr("Delete data type must be '") << VersionTypeName.value(VersionType::BackupDate)
                << "' or '" << VersionTypeName.value(VersionType::ModificationDate) << "'.\n";
            return false;
        }
        m_backupDate = VersionTypeValue.value(text) == VersionType::BackupDate;
    }
    QVariant keepVersions;
    if (!setSwitchModeOption(m_keepVersionOption, keepVersions, false))
        return false;
    // This has to be settled before the version number is checked below, which depends on whether
    // versions are kept.
    if (keepVersions.isValid())
        m_keepVersions = keepVersions.toBool();
    QVariant versions;
    setOptionalOption(m_keepNumberOption, versions);
    if (parser().isSet(m_ageTypeOption)) {
        const QString text = parser().value(m_ageTypeOption).trimmed();
        if (!AgeTypeValue.contains(text)) {
            KOR::KorDebug("").output() << tr("Delete versions older type has wrong value\n")
                                       << tr("Possible: \"Day\", \"Week\", \"Month\"\n");
            return false;
        }
        // A type given without an age applies to the loaded length: 21 stored days load as 3 Week,
        // so naming the type Day alone makes the period 3 days.
        m_ageType = AgeTypeValue.value(text);
    }
    if (age.isValid()) {
        // toInt() gives 0 for text that is no number or does not fit an int, so the one test below
        // refuses "abc", "0", "-3" and "3000000000" alike. 1 is the smallest length accepted.
        const int length = age.toString().toInt();
        if (length < 1) {
            KOR::KorDebug("").output() << tr("Age versions number must be great then 1.\n");
            return false;
        }
        m_age = length;
    }
    if (versions.isValid()) {
        // m_keepVersions holds the stored state or this run's option, so a number alone is
        // accepted when the stored policy already keeps versions.
        if (!m_keepVersions) {
            KOR::KorDebug("").output() << "Option [ " << m_keepVersionOption.names().join(QLatin1Char(','))
                                       << " ] true is mandatory to use with option [ "
                                       << m_keepNumberOption.names().join(QLatin1Char(',')) << " ].\n";
            return false;
        }
        // As with the age, a failed conversion gives 0 and is refused by the same test as a number
        // that is too small.
        const int number = versions.toString().toInt();
        if (number < 1) {
            KOR::KorDebug("").output() << tr("Number versions number must be great then 1.\n");
            return false;
        }
        m_versions = number;
    }
    return true;
}

bool RetentionPolicySetting::getOption() {
    // The members mean something only after process() has loaded them; without that, initial
    // values would be printed as if they were the policy.
    if (!m_loaded)
        return false;
    showOptions();
    return true;
}

void RetentionPolicySetting::showOptions() const {
    QTextStream& out = KOR::KorDebug("").output();
    out << tr("Retention policy settings:\n");
    // Length and unit are printed only with the age limit on, because otherwise they need not come
    // from the store. The number of versions below is treated the same way.
    if (m_deleteOlder)
        out << tr("Delete version older  : true\n") << tr("Age version           : ") << m_age << "\n"
            << tr("Age interval          : ") << AgeTypeName.value(m_ageType) << "\n";
    else
        out << tr("Delete version older  : false\n");
    out << (m_backupDate ? tr("Data type             : backup data\n")
                         : tr("Data type             : modification data\n"));
    out << (m_keepLastVersion ? tr("Keep last version     : true\n") : tr("Keep last version     : false\n"));
    if (m_keepVersions)
        out << tr("Keep versions         : true\n") << tr("Number of versions    : ") << m_versions << "\n";
    else
        out << tr("Keep versions         : false\n");
}

bool RetentionPolicySetting::setOption() {
    // The policy is one change: its values go into the store with one write, all or none.
    QMap<QString, QString> values;
    if (m_deleteOlder) {
        // A month is always 30 days and a week 7, matching the divisions in checkOptions(). The
        // product is taken in 64 bits: 100000000 months are 3000000000 days, more than an int
        // holds.
        const qint64 factor = m_ageType == AgeType::Month ? 30 : (m_ageType == AgeType::Week ? 7 : 1);
        const qint64 days = qint64(m_age) * factor;
        values.insert(SettingKey::SerializationSupportRetentionTime, QString::number(days) + ".00:00:00");
        // "true" is stored only when the last version need not be kept and age counts from the
        // modification date. With the backup date in use the stored value is "false", which the
        // next load reads as keeping the last version.
        values.insert(SettingKey::RetentionDeleteLastVersion, boolText(!(m_keepLastVersion || m_backupDate)));
        values.insert(SettingKey::RetentionUseBackupDate, boolText(m_backupDate));
    } else {
        values.insert(SettingKey::SerializationSupportRetentionTime,
                      Markers::SerializationSupportRT_Disabled);
    }
    // Switching versions on without a number, when the stored policy had them off, writes the
    // initial 1.
    values.insert(SettingKey::RetentionNumberOfVersions, m_keepVersions
                                                             ? QString::number(uint(m_versions))
                                                             : Markers::KeepNumberOfVersions_Disasbled);
    if (!DefaultSettings::instance()->setValues(values)) {
        KOR::KorDebug("").output() << tr(
            "Error can't create default purge settings! Check permission for folder "
            "/etc/zunData/config/.\n");
        return false;
    }
    return true;
}

} // namespace ZUN::CLI
