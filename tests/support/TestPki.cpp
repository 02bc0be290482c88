/*
 * Runs openssl in one temporary folder, where a certificate's name stands for a group of files:
 * name.key and name.pem, and for a server also name.ext and name.csr. makeRoot() writes its
 * self-signed pair with one command; makeServer() makes a key and a request first and then has the
 * request signed. certificate() and key() read the files anew on each call, so a name has to be
 * made before it is read.
 */
#include "TestPki.h"

#include <QFile>
#include <QProcess>

TestPki::TestPki() {
    if (!m_folder.isValid())
        m_problem = QStringLiteral("no temporary folder");
}

bool TestPki::openssl(const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // waitForFinished() is also false when openssl could not be started or runs longer than two
    // minutes. A later success does not clear m_problem.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_problem = QStringLiteral("openssl %1 failed: %2")
                        .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

// A file that cannot be opened gives empty bytes, from which certificate() and key() make null
// objects.
QByteArray TestPki::read(const QString& file) const {
    QFile in(m_folder.filePath(file));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool TestPki::makeRoot(const QString& name, const QString& subject) {
    return openssl(
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
         name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         subject, QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE")});
}

bool TestPki::makeServer(const QString& name, const QString& subject, const QString& altNames,
                         const QString& issuer, int days) {
    QFile extensions(m_folder.filePath(name + QStringLiteral(".ext")));
    if (!extensions.open(QIODevice::WriteOnly)) {
        m_problem = extensions.errorString();
        return false;
    }
    // "openssl x509 -req" does not copy extensions from the request by default, so they are handed
    // over in this file at the signing step.
    extensions.write("basicConstraints=critical,CA:FALSE\nsubjectAltName=" + altNames.toUtf8() + "\n");
    // Closing flushes the text to disk before the openssl process reads it.
    extensions.close();
    if (!openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"),
                  QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                  QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                  QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                  name + QStringLiteral(".csr"), QStringLiteral("-subj"), subject}))
        return false;
    QStringList signing{QStringLiteral("x509"),        QStringLiteral("-req"),        QStringLiteral("-in"),
                        name + QStringLiteral(".csr"), QStringLiteral("-days"),       QString::number(days),
                        QStringLiteral("-extfile"),    name + QStringLiteral(".ext"), QStringLiteral("-out"),
                        name + QStringLiteral(".pem")};
    // Without an issuer the request is signed by the key made with it above. Otherwise issuer.pem
    // and issuer.key must already lie in the folder, and -CAcreateserial makes the issuer's serial
    // number file if there is none.
    if (issuer.isEmpty())
        signing << QStringLiteral("-key") << name + QStringLiteral(".key");
    else
        signing << QStringLiteral("-CA") << issuer + QStringLiteral(".pem") << QStringLiteral("-CAkey")
                << issuer + QStringLiteral(".key") << QStringLiteral("-CAcreateserial");
    return openssl(signing);
}

QSslCertificate TestPki::certificate(const QString& name) const {
    return QSslCertificate(read(name + QStringLiteral(".pem")), QSsl::Pem);
}

QSslKey TestPki::key(const QString& name) const {
    return QSslKey(read(name + QStringLiteral(".key")), QSsl::Ec, QSsl::Pem);
}
