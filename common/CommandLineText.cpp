#include "common/CommandLineText.h"

#include <QTextCodec>

namespace ZUN::CLI::CommandLineText {

namespace {

QList<QByteArray>& keptWords() {
    static QList<QByteArray> words;
    return words;
}

bool isOptionWord(const QByteArray& word) {
    return word.size() > 1 && word.startsWith('-') && word != "--";
}

} // namespace

void keep(int argc, const char* const* argv) {
    QList<QByteArray>& words = keptWords();
    words.clear();
    for (int i = 1; i < argc; ++i)
        words.append(QByteArray(argv[i]));
}

bool isText(const QByteArray& bytes) {
    // A sequence cut short at the end is left over rather than counted invalid.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

Undecodable firstUndecodable(const QList<QByteArray>& words) {
    Undecodable found;
    for (int i = 0; i < words.size(); ++i) {
        const QByteArray& word = words.at(i);
        if (isText(word))
            continue;
        found.position = i + 1;
        found.word = QString::fromUtf8(word);
        const int equals = word.indexOf('=');
        if (isOptionWord(word) && equals > 0 && isText(word.left(equals)))
            found.option = QString::fromUtf8(word.left(equals));
        else if (!isOptionWord(word) && i > 0 && isOptionWord(words.at(i - 1)))
            found.option = QString::fromUtf8(words.at(i - 1));
        return found;
    }
    return found;
}

Undecodable firstUndecodable() {
    return firstUndecodable(keptWords());
}

} // namespace ZUN::CLI::CommandLineText
