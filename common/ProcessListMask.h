#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ZUN::CLI {

// The process list of the diagnostic archive may be sent to the vendor, and a command line of a
// running program can hold a secret given as an option. The list keeps every process but masks
// those values: in the lines of our two programs, the value of every option that any of their
// commands marks secret (the names zunV2 keeps out of its log, SecretOptions, the option words
// of zun that take a secret); in every line, the value of a `name=value` word whose name speaks of a
// password, secret, token or key.
class ProcessListMask {
public:
    static const QString Stars;

    // The option words of zun whose values are secrets.
    static const QStringList& classicSecretWords();

    // The output of "ps aux" with the secrets of its command lines masked.
    static QByteArray maskPsOutput(const QByteArray& output);
    // One command line (the program and its arguments, as ps shows them) with its secrets masked.
    static QString maskCommandLine(const QString& commandLine);

private:
    static QStringList maskSecondGeneration(QStringList words);
    static QStringList maskClassic(QStringList words);
    static QString maskAssignment(const QString& word);
};

} // namespace ZUN::CLI
