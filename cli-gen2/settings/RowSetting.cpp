/*
 * Runs a plain setting entirely from its table row, with no code of its own per setting.
 * setOption() has SettingRules judge the value, prints the row's text for the verdict and stores
 * the converted value under the row's key. getOption() goes the other way, from the store to the
 * row's display texts.
 */
#include "cli-gen2/settings/RowSetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

// The base is built before m_row exists, so its arguments are taken from the parameter.
RowSetting::RowSetting(const SettingRow& row, SettingCommandType type)
    : BaseValueSetting(settingText(row.gen2.name), settingText(row.gen2.description), type,
                       settingText(row.gen2.optionDescription), QString::fromLatin1(row.gen2.valueName),
                       {QString::fromLatin1(row.gen2.optionShort), QString::fromLatin1(row.gen2.optionLong)})
    , m_row(row) {}

bool RowSetting::setOption() {
    const SettingTexts& texts = m_row.gen2.texts;
    QTextStream& out = KOR::KorDebug("").output();
    const QString given = value();
    if (given.isEmpty()) {
        out << (m_row.rule.kind == SettingKind::Folder
                    ? settingText(texts.usage).arg(SettingRules::defaultChunkFolder())
                    : settingText(texts.usage));
        return refuse();
    }
    const SettingRules::RowVerdict verdict =
        SettingRules::checkRowValue(m_row, given, m_row.gen2.unit, SettingRules::Letters::AnyCase);
    switch (verdict.outcome) {
    case SettingRules::RowVerdict::Refused:
        out << settingText(texts.refused);
        return outputResult(refuse());
    case SettingRules::RowVerdict::RefusedAlone:
        out << settingText(texts.refused);
        return refuse();
    case SettingRules::RowVerdict::CannotCreate:
        // Here verdict.stored fills the placeholder of the message; nothing is written to the
        // store.
        out << settingText(texts.refused).arg(verdict.stored);
        return outputResult(false);
    case SettingRules::RowVerdict::CannotOpen:
        out << settingText(texts.refusedElse);
        return outputResult(false);
    case SettingRules::RowVerdict::Accepted:
        break;
    }
    const bool stored = ZUN::DefaultSettings::set(m_row.key, verdict.stored);
    // A switch confirms the new value in lower case, so "TRUE" is echoed as "true". Other kinds
    // print no such line.
    if (stored && m_row.rule.kind == SettingKind::Switch)
        out << settingText(texts.shown).arg(given.toLower());
    return outputResult(stored);
}

bool RowSetting::getOption() {
    const SettingTexts& texts = m_row.gen2.texts;
    const SettingRules::RowShown shown = SettingRules::shownRowValue(m_row, m_row.gen2.unit);
    QTextStream& out = KOR::KorDebug("").output();
    if (!shown.other)
        out << settingText(texts.shown).arg(shown.value);
    else if (m_row.rule.kind == SettingKind::Folder)
        out << settingText(texts.shownElse).arg(shown.value);
    else
        out << settingText(texts.shownElse);
    return true;
}

} // namespace ZUN::CLI
