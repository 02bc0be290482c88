#pragma once

#include "cli-classic/option/Option.h"

#include <QList>

namespace ParseCommand {

// The settings of the product's mode, in the order the name look-up and the help lists use.
class OptionHandler {
    Q_DECLARE_TR_FUNCTIONS(OptionHandler)
public:
    OptionHandler() = default;
    ~OptionHandler();
    OptionHandler(const OptionHandler&) = delete;
    OptionHandler& operator=(const OptionHandler&) = delete;

    // Takes ownership.
    void addOption(Option* option);

    // The setting whose short or long name, in lower case, is the name as typed changes with the
    // values; an empty name shows the list of settings.
    void setOption(const QString& name, const QHash<int, QString>& values);
    // The same look-up; the setting shows its value.
    void getOption(const QString& name);

    void ShowHelpSet();
    void ShowHelpGet();

private:
    Option* find(const QString& name) const;
    void showList(const QString& heading) const;

    QList<Option*> m_options;
};

} // namespace ParseCommand
