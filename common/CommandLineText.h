#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The words of the command line as the program was given them. Qt reads them as UTF-8 and puts
// U+FFFD in place of bytes that are not, so a word that is not text would reach a command as
// another word: a source path that names another folder, a name that is not the one typed. Both
// programs keep the words at start-up and refuse such a run before anything is asked or stored.
namespace ZUN::CLI::CommandLineText {

// The first word of the command line that is not UTF-8 text.
struct Undecodable {
    // Its place among the words after the program's name, from 1; 0 when every word is text.
    int position = 0;
    // The option it is the value of, as it was typed ("-s", "--source", "-src"): the word before
    // it, or what comes before "=" in a "--source=value" word. Empty when no option precedes it.
    QString option;
    // The word as Qt reads it.
    QString word;
};

// Keeps the words of main()'s argv, the program's name first, in place of any kept before.
void keep(int argc, const char* const* argv);

bool isText(const QByteArray& bytes);
// The first of the words, those after the program's name, that is not text.
Undecodable firstUndecodable(const QList<QByteArray>& words);
// firstUndecodable() of the kept words; none when nothing was kept.
Undecodable firstUndecodable();

} // namespace ZUN::CLI::CommandLineText
