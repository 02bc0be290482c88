#include "common/ProcessListMask.h"

#include "common/SecretOptions.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace ZUN::CLI {

const QString ProcessListMask::Stars = QStringLiteral("****");

namespace {

const QString SecondGenerationProgram = QStringLiteral("zunV2");
const QString ClassicProgram = QStringLiteral("zun");

// The fields of a "ps aux" line before its command: USER PID %CPU %MEM VSZ RSS TTY STAT START TIME.
constexpr int FieldsBeforeCommand = 10;

} // namespace

const QStringList& ProcessListMask::classicSecretWords() {
    // Access keys, secret and shared keys, application and API keys, refresh tokens, private keys,
    // SFTP passwords, plan encryption passwords and the proxy password. A word that another
    // command uses for something else (-ac, -ep) is masked there too.
    static const QStringList words{QStringLiteral("-ac"), QStringLiteral("-sk"), QStringLiteral("-ak"),
                                   QStringLiteral("-rt"), QStringLiteral("-pk"), QStringLiteral("-pass"),
                                   QStringLiteral("-ep"), QStringLiteral("-ps")};
    return words;
}

QString ProcessListMask::maskAssignment(const QString& word) {
    static const QRegularExpression assignment(
        QStringLiteral("^(-{0,2}[^=\\s]*(?:pass|secret|token|key)[^=\\s]*=).+$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = assignment.match(word);
    return match.hasMatch() ? match.captured(1) + Stars : word;
}

QStringList ProcessListMask::maskSecondGeneration(QStringList words) {
    const QStringList& secret = SecretOptions::names();
    bool valueFollows = false;
    for (QString& word : words) {
        if (valueFollows) {
            word = Stars;
            valueFollows = false;
            continue;
        }
        if (word.size() < 2 || !word.startsWith(QLatin1Char('-')))
            continue;
        const bool longForm = word.startsWith(QLatin1String("--"));
        const QString body = word.mid(longForm ? 2 : 1);
        const int equals = body.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? body : body.left(equals);
        if (secret.contains(name)) {
            if (equals < 0)
                valueFollows = true;
            else
                word = word.left(word.size() - body.size() + equals + 1) + Stars;
        } else if (!longForm && secret.contains(body.left(1))) {
            // Short options may be run together with their value: "-sVALUE".
            word = word.left(2) + Stars;
        }
    }
    return words;
}

QStringList ProcessListMask::maskClassic(QStringList words) {
    const QStringList& secret = classicSecretWords();
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (secret.contains(words.at(i), Qt::CaseInsensitive))
            words[++i] = Stars;
    }
    return words;
}

QString ProcessListMask::maskCommandLine(const QString& commandLine) {
    QStringList words = commandLine.split(QLatin1Char(' '));
    for (QString& word : words)
        word = maskAssignment(word);
    const QString program = QFileInfo(words.constFirst()).fileName();
    if (program == SecondGenerationProgram)
        words = maskSecondGeneration(words);
    else if (program == ClassicProgram)
        words = maskClassic(words);
    return words.join(QLatin1Char(' '));
}

QByteArray ProcessListMask::maskPsOutput(const QByteArray& output) {
    static const QRegularExpression line(
        QStringLiteral("^(\\s*(?:\\S+\\s+){%1})(\\S.*)$").arg(FieldsBeforeCommand));
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            text = match.captured(1) + maskCommandLine(match.captured(2));
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace ZUN::CLI
