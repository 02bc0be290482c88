/*
 * Declares the columns of the step tables and turns a row's option words into the value table that
 * check() hands to the modifier.
 */
#include "ModifierStepRows.h"

namespace ModifierStepRows {

// check() fetches these by name and type, so both must agree.
void addColumns() {
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QStringList>("after");
}

bool parseWords(const QStringList& words, Options::ValueTable* values,
                void (*registerOptions)(zun::PARSER::commands_parser&, Options::ValueTable&, bool)) {
    zun::PARSER::commands_parser parser;
    registerOptions(parser, *values, false);
    parser.set_str_list_to_parse(words);
    parser.start_parse();
    return !parser.getIsError();
}

} // namespace ModifierStepRows
