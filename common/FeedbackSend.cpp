/*
 * Delivers the diagnostic archive, either into a folder the user names or to support over the
 * network. Both ways start with GenerateLogsData(), and nothing is delivered when it fails.
 * sendLog() then picks the route: a standalone product puts the archive's bytes into a SOAP
 * request, any other passes the archive's path to SendTavLog. Each route asks
 * Interruption::ended() after its wait and before judging the answer, so a run ended by a signal
 * does not print a failed send.
 */
#include "common/Feedback.h"

#include "common/SendTavLog.h"
#include "platform/core/Functions.h"
#include "platform/core/HomeFolder.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/SharedDefines.h"
#include "platform/network/SoapReportIssue.h"
#include "platform/product/UserProfiles.h"
#include "common/Interruption.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <string>

namespace ZUN::CLI::Feedback {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Feedback", text);
}

QTextStream& console() {
    return KOR::KorDebug::console();
}

// The server's answer is shown to the user: nothing in it may steer the terminal.
QString printable(const QByteArray& data) {
    QString text = QString::fromUtf8(data);
    for (QChar& c : text) {
        // This covers the escape character, carriage return and the other control codes: an answer
        // starting a colour sequence with ESC "[31m" prints as "?[31m". Line feeds and tabs stay,
        // so the layout survives.
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            c = QLatin1Char('?');
    }
    return text;
}

} // namespace

// The parameter is rewritten step by step, so it has changed even when false is returned:
// "/srv/out" becomes "/srv/out/" and then "/srv/out/Logs_" with the time. The time has a
// resolution of one second, so a second save into the same folder within that second is refused.
bool saveLog(QString& folder) {
    folder = Platform::expandHome(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("Logs_") +
              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const QFileInfo target(folder + QStringLiteral(".zip"));
    // A link whose target is missing does not count as existing, so it is tested separately.
    if (target.exists() || target.isSymLink()) {
        KOR::KorDebug().output() << tr("Path are already exist\n");
        return false;
    }
    const QString targetFolder = target.absolutePath();
    if (!QFileInfo(targetFolder).isDir() && !QDir().mkpath(targetFolder)) {
        KOR::KorDebug().output() << tr("Can't create path: ") << targetFolder << "\n";
        return false;
    }
    // Nobody needs the archive's bytes here: the collector streams it to the target.
    if (!GenerateLogsData(ZUN::INFO::UserProfiles::currentName(), QString(), nullptr,
                          target.absoluteFilePath()))
        return false;
    KOR::KorDebug().output() << tr("Diagnostic logs are saved to ") << target.absoluteFilePath() << "\n";
    return true;
}

bool sendLog(const QString& user, const QString& email, const QString& message, bool local) {
    // Only the report-issue call carries the archive itself; the service reads it from its path.
    const bool standalone = SHARED::defines::common::is_standalone();
    QByteArray archive;
    if (!GenerateLogsData(user, message, standalone ? &archive : nullptr, QString()))
        return false;
    // The path is told before the send starts, so the user knows it whatever the send brings.
    if (local)
        impl::write_logs_to_tmp();
    KOR::KorDebug().output() << "Sending logs to server...\n";
    // The send may block for long, and without the flush the line above could stay in the buffer
    // until it is over.
    console().flush();
    const bool sent = standalone ? standaloneSendLog(user, email, message, archive)
                                 : tavSendLog(email, message, ARCHIVE_FILE_NAME);
    // Nobody is told of the archive of a send a signal cut short, unless it was kept on request: it
    // does not stay behind.
    if (Interruption::ended() && !local)
        QFile::remove(ARCHIVE_FILE_NAME);
    return sent;
}

bool standaloneSendLog(const QString& user, const QString& email, const QString& message,
                       const QByteArray& archive) {
    // The request stores pointers to these strings, not copies, so they must stay alive and
    // unchanged until the call below has returned.
    std::wstring alias = SHARED::defines::common::get_alias().toStdWString();
    std::wstring build = SHARED::defines::common::build_version().toStdWString();
    std::wstring userName = user.toStdWString();
    std::wstring mail = email.toStdWString();
    std::wstring text = message.toStdWString();
    // Base64 turns 3 bytes into 4 characters, and a wide character takes 4 bytes on Linux: an
    // archive of 3 MB needs about 16 MB here, on top of the bytes themselves.
    std::wstring logArchive = QString::fromLatin1(archive.toBase64()).toStdWString();
    std::wstring hid =
        QString::fromLatin1(SHARED::cryptNS::encrypt_report(SHARED::defines::common::hid().toUtf8()))
            .toStdWString();
    std::wstring comment;

    Platform::SoapEngine soap;
    _ns1__SubmitNotRegistered5 request;
    request.productAlias = &alias;
    request.buildVersion = &build;
    request.userName = &userName;
    request.email = &mail;
    request.message = &text;
    request.registered = false;
    request.logArchive = &logArchive;
    request.hid = &hid;
    request.comment = &comment;
    request.soap = &soap;
    _ns1__SubmitNotRegistered5Response response;

    ZUN::defines::InitSoapProxy(&soap);
    if (!SHARED::SSL::init_soap_ssl(&soap)) {
        KOR::KorDebug().output() << "Error: can't init ssl context! for send logs!";
        return false;
    }
    // The temporary byte arrays behind the constData() pointers live until the end of this full
    // expression, which is long enough for the call.
    soap_call___ns1__SubmitNotRegistered5(
        &soap, SHARED::defines::soapNS::endpoints::standAlone::report_issue().toUtf8().constData(),
        SHARED::defines::soapNS::soapActions::standAlone::report_issue().toUtf8().constData(), &request,
        response);
    // A report the run's end cut short had no answer; the signal is the outcome.
    if (Interruption::ended())
        return false;
    // Any status but 200 counts as a failed exchange. The archive is still in the temporary folder
    // then, so the user is told where to find it.
    if (soap.status != 200) {
        KOR::KorDebug().output() << "Failed to send logs to server.\n";
        if (soap.bounded)
            KOR::KorDebug().output() << soap.transportError << "\n";
        if (!soap.receiveBuffer.isEmpty())
            KOR::KorDebug().output() << "Error buf: " << printable(soap.receiveBuffer) << "\n";
        impl::write_logs_to_tmp();
        return false;
    }
    // Status 200 says that the exchange worked; whether the report was accepted is in the
    // response, and a case number is printed just for an accepted one.
    if (response.success) {
        KOR::KorDebug().output() << "Report result: Success\n"
                                 << "Case ID: " << response.caseId << "\n";
        return true;
    }
    KOR::KorDebug().output() << "Failed to send logs to server.\n";
    return false;
}

bool tavSendLog(const QString& email, const QString& message, const QString& archivePath) {
    SendTavLog sender(email, message, archivePath, nullptr);
    QEventLoop loop;
    QObject::connect(&sender, &SendTavLog::finished, &loop, &QEventLoop::quit);
    // The loop is entered only after a successful start, because finished() is what ends it. A
    // failed start goes straight on to the result check below.
    if (sender.exec())
        loop.exec();
    if (Interruption::ended())
        return false;
    if (!sender.sendLogResult()) {
        KOR::KorDebug().output() << "Failed to send logs to server.\n";
        return false;
    }
    KOR::KorDebug().output() << "Report result: Success"
                             << "\n"
                             << "Support Case ID : " << sender.supportCaseId() << "\n";
    return true;
}

namespace impl {

void write_logs_to_tmp() {
    if (SHARED::defines::common::is_tav()) {
        KOR::KorDebug().output() << "Diagnostic logs are saved to " << ARCHIVE_FILE_NAME
                                 << ", please send the file manually\n";
    } else {
        // The address comes from the product's configuration file, so it can differ between
        // installations.
        const QString supportEmail = SHARED::functions::files_operations::get_attrib_from_file(
            Defines::AppPath::to().zunDataConf(), QStringLiteral("supportEmail"));
        KOR::KorDebug().output() << "Diagnostic logs are saved to " << ARCHIVE_FILE_NAME
                                 << ", please send the file to " << supportEmail << " manually\n";
    }
    removeWorkingFolder();
}

} // namespace impl

} // namespace ZUN::CLI::Feedback
