#include "common/Feedback.h"

#include "definitions/StorageAccountConfigFormat.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Utility.h"
#include "platform/defines/AppPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>

namespace ZUN::CLI::Feedback {

QString TMP_LOG_DIR;

namespace impl {

namespace {

namespace Format = ZUN::Info::StorageAccountConfigFormat;

KOR::LogLine logError() {
    return KOR::KorDebug(QStringLiteral("ZUN")).error();
}

// The product's own files; links are not followed, so nothing from outside these folders ends up
// in the archive.
QFileInfoList sourceEntries(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                      QDir::Name | QDir::IgnoreCase);
}

QString maskedLine(const QString& line) {
    return line.left(line.indexOf(QLatin1Char(':')) + 1) + QStringLiteral(" ********");
}

QStringList maskAccountLines(const QByteArray& text) {
    static const QString keys[] = {
        Format::Cloud::AmazonS3Like::SecretKey,
        Format::Cloud::OpenStack::ApiKey,
        Format::Cloud::GoogleStorage::ASkey::SecretKey,
        Format::Cloud::GoogleStorage::SAccount::PrivateKey,
        Format::Cloud::GoogleStorage::InstallApp::RefreshToken,
        Format::Cloud::BackBlaze::ApplicationKey,
        Format::Cloud::AzureBlob::Password,
        Format::Network::Ftp::Password,
    };
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (!line.contains(QLatin1Char(':')))
            continue;
        for (const QString& key : keys) {
            if (line.contains(key)) {
                line = maskedLine(line);
                break;
            }
        }
    }
    return lines;
}

// Reads a product file for a masked copy; false (logged) when it cannot be opened.
bool readSource(const QFileInfo& entry, QByteArray* data, QDateTime* modified) {
    QFile file(entry.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        logError() << "Error: " + entry.filePath() + " : can't open!";
        return false;
    }
    *data = file.readAll();
    *modified = entry.lastModified();
    return true;
}

void writeCopy(const QString& target, const QByteArray& data, const QDateTime& modified) {
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logError() << "can't create plan file in temp directory!";
        return;
    }
    file.write(data);
    file.flush();
    file.close();
    KOR::Utility::FileInfo::changeLastModefiedDate(target, modified);
}

} // namespace

void writeToFile(const QString& name, const QByteArray& data) {
    QFile file(TMP_LOG_DIR + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logError() << "ERROR: can't create file in tmp location";
        // Copies of logs and settings must not stay behind in the temporary folder.
        removeWorkingFolder();
        KOR::KorDebug::console().flush();
        std::exit(1);
    }
    file.write(data);
    file.flush();
    file.close();
}

QByteArray hideSecretDataForAccount(const QByteArray& text) {
    return maskAccountLines(text).join(QLatin1Char('\n')).toUtf8();
}

QByteArray hideSecretDataForConfig(const QByteArray& text) {
    static const QRegularExpression secretKey(QStringLiteral("pass|secret|token|key"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList lines = maskAccountLines(text);
    for (QString& line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0 && secretKey.match(line.left(colon)).hasMatch())
            line = maskedLine(line);
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QString hideEncryptionPassword(const QString& planText) {
    static const QString word = QStringLiteral("EncryptionPassword");
    if (!planText.contains(word))
        return planText;
    QStringList pieces = planText.split(word);
    for (int i = 1; i + 1 < pieces.size(); ++i) {
        if (pieces.at(i).startsWith(QLatin1Char('>')) && pieces.at(i).endsWith(QLatin1String("</")))
            pieces[i] = QStringLiteral(">*****</");
    }
    return pieces.join(word);
}

void getAccounts() {
    for (const QFileInfo& entry : sourceEntries(Defines::AppPath::to().accounts())) {
        if (entry.fileName().endsWith(QLatin1Char('~')))
            continue;
        QByteArray data;
        QDateTime modified;
        if (!readSource(entry, &data, &modified))
            continue;
        writeCopy(TMP_LOG_DIR + QStringLiteral("/accounts/") + entry.fileName(),
                  hideSecretDataForAccount(data), modified);
    }
}

void getPlans() {
    for (const QFileInfo& entry : sourceEntries(Defines::AppPath::to().plans())) {
        if (entry.fileName().endsWith(QLatin1Char('~')))
            continue;
        QByteArray data;
        QDateTime modified;
        if (!readSource(entry, &data, &modified))
            continue;
        writeCopy(TMP_LOG_DIR + QStringLiteral("/plans/") + entry.fileName(),
                  hideEncryptionPassword(QString::fromUtf8(data)).toUtf8(), modified);
    }
}

void getLogs() {
    const QString folder = Defines::AppPath::to().logs();
    if (!QFileInfo(folder).isDir()) {
        writeToFile(QStringLiteral("logs/LOG"), QByteArrayLiteral("no dirs with logs"));
        return;
    }
    const QFileInfoList entries = sourceEntries(folder);
    if (entries.isEmpty()) {
        writeToFile(QStringLiteral("logs/LOG"), QByteArrayLiteral("no logs in dir"));
        return;
    }
    for (const QFileInfo& entry : entries) {
        const QDateTime modified = entry.lastModified();
        const QString target = TMP_LOG_DIR + QStringLiteral("/logs/") + entry.fileName();
        if (QFile::copy(entry.filePath(), target))
            KOR::Utility::FileInfo::changeLastModefiedDate(target, modified);
    }
}

void removeWorkingFolder() {
    const QFileInfo folder(TMP_LOG_DIR);
    if (TMP_LOG_DIR.isEmpty() || !folder.fileName().startsWith(QLatin1String("BackupLogs_")) ||
        folder.isSymLink() || !folder.isDir())
        return;
    QDir(TMP_LOG_DIR).removeRecursively();
}

} // namespace impl

} // namespace ZUN::CLI::Feedback
