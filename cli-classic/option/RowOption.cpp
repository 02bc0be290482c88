/*
 * Carries out get and set for a setting that a table row describes. Get() asks the shared rules
 * for the value to show and picks the row's text by kind. Set() has the same rules judge the typed
 * value and writes the row's text for a refusal. Only an accepted value is stored under the row's
 * key.
 */
#include "cli-classic/option/RowOption.h"

#include "common/SettingRules.h"
#include "platform/core/Functions.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

namespace Rules = ZUN::CLI::SettingRules;
using ZUN::CLI::SettingKind;
using ZUN::CLI::settingText;

namespace {
// Passed to both the showing and the checking rule, so that amounts are shown and read in the same
// unit.
constexpr quint64 InBytes = 1;
} // namespace

// The base class is built before m_row, so its names are taken from the parameter.
RowOption::RowOption(const ZUN::CLI::SettingRow& row, int valueKey)
    : Option(QString::fromLatin1(row.classic.shortName), QString::fromLatin1(row.classic.longName),
             settingText(row.classic.description))
    , m_row(row)
    , m_valueKey(valueKey) {}

void RowOption::Get() {
    const ZUN::CLI::SettingTexts& texts = m_row.classic.texts;
    const Rules::RowShown shown = Rules::shownRowValue(m_row, InBytes);
    // An amount fills two places in its text, the value and a readable size; the alternative text
    // takes an argument only for a folder.
    if (m_row.rule.kind == SettingKind::Amount)
        console() << settingText(texts.shown)
                         .arg(shown.value,
                              SHARED::functions::help::transform::from_byte_to_norm(double(shown.amount)));
    else if (!shown.other)
        console() << settingText(texts.shown).arg(shown.value);
    else if (m_row.rule.kind == SettingKind::Folder)
        console() << settingText(texts.shownElse).arg(shown.value);
    else
        console() << settingText(texts.shownElse);
}

void RowOption::Set(QHash<int, QString> values) {
    const ZUN::CLI::SettingTexts& texts = m_row.classic.texts;
    if (wantsHelp(values, m_valueKey)) {
        console() << (m_row.rule.kind == SettingKind::Folder
                          ? settingText(texts.usage).arg(Rules::defaultChunkFolder())
                          : settingText(texts.usage));
        return;
    }
    const QString given = values.value(m_valueKey);
    // The unlimited words of a limit are taken only as written; yes and no in any case.
    const Rules::RowVerdict verdict = Rules::checkRowValue(m_row, given, InBytes, Rules::Letters::AsWritten);
    switch (verdict.outcome) {
    // Refused adds "Can't save values" after the row's text, RefusedAlone writes the text alone;
    // both mark the run failed.
    case Rules::RowVerdict::Refused:
        console() << settingText(texts.refused);
        outputResult(false);
        return;
    case Rules::RowVerdict::RefusedAlone:
        refuse(settingText(texts.refused));
        return;
    case Rules::RowVerdict::CannotCreate:
        console() << settingText(texts.refused).arg(verdict.stored);
        outputResult(false);
        return;
    case Rules::RowVerdict::CannotOpen:
        console() << settingText(texts.refusedElse);
        outputResult(false);
        return;
    case Rules::RowVerdict::Accepted:
        break;
    }
    const bool stored = ZUN::DefaultSettings::set(m_row.key, verdict.stored);
    // The new state is echoed before "Success" and only after the store worked; a typed YES is
    // echoed as yes.
    if (stored && m_row.rule.kind == SettingKind::Switch)
        console() << settingText(texts.shown).arg(given.toLower());
    outputResult(stored);
}

} // namespace ParseCommand
