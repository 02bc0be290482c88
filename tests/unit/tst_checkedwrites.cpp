#include "SizeLimit.h"
#include "TestHome.h"

#include "platform/core/JsonFile.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/service/ConfigurationTransfer.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>

// Every file the programs replace is written through a temporary file that is put in place only
// when every byte was taken: a write cut short (a full disk, a file size limit) is reported as a
// failure and leaves the file as it was. The file size limit stands in for a full disk here; it
// holds for root too.
namespace {

void writePlain(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// The leftovers of a write in the file's folder: nothing but the files that were there.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

using Write = std::function<QString()>;

// Sends one PEM text to a store command of the service; its status and error text.
QString storeCertificate(const QString& command, const QByteArray& pem) {
    const Platform::Outcome outcome = Platform::Service::instance().classic(
        command, QJsonObject{{QStringLiteral("params"),
                              QJsonObject{{QStringLiteral("pem"), QString::fromLatin1(pem)}}}});
    return outcome.reply.value(QStringLiteral("status")).toString() + QLatin1Char(' ') +
           outcome.reply.value(QStringLiteral("error_string")).toString();
}

} // namespace

Q_DECLARE_METATYPE(Write)

class CheckedWritesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QByteArray m_pem;

private slots:
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(m_work.isValid());
        QProcess openssl;
        openssl.setWorkingDirectory(m_work.path());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                       QStringLiteral("ca.pem"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=Checked writes"), QStringLiteral("-days"), QStringLiteral("2")});
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        m_pem = contentOf(m_work.filePath(QStringLiteral("ca.pem")));
    }

    void cutShortWriteFailsAndLeavesTheFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("limit");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("failure");

        const auto& paths = ZUN::Defines::AppPath::to();
        // First, while no key was made in this process: the key is made on the first encryption.
        QTest::newRow("installation key") << paths.localKey() << QByteArray("(missing)") << 16 << Write([] {
            return SHARED::cryptNS::encrypt_local_password(QStringLiteral("secret")).isNull()
                       ? QStringLiteral("no encryption")
                       : QStringLiteral("encrypted");
        }) << QStringLiteral("no encryption");

        const QString json = m_work.filePath(QStringLiteral("record.json"));
        QTest::newRow("JSON file") << json << QByteArray("{\"kept\": true}\n") << 4096 << Write([json] {
            QString error;
            const bool written = Platform::JsonFile::writeAtomic(
                json, QJsonObject{{QStringLiteral("large"), QString(8192, QLatin1Char('x'))}}, &error);
            return written ? QStringLiteral("written") : error;
        }) << QStringLiteral("Cannot write %1: %2").arg(json, qt_error_string(EFBIG));

        const QString settings = ZUN::DefaultSettings::instance()->filePath();
        QTest::newRow("setting") << settings << QByteArray() << 4096 << Write([] {
            return ZUN::DefaultSettings::setNotifEmail(QString(8192, QLatin1Char('m')))
                       ? QStringLiteral("written")
                       : QStringLiteral("refused");
        }) << QStringLiteral("refused");

        const QString store = paths.trustedCertificate();
        const QByteArray pem = m_pem;
        QTest::newRow("certificate store") << store << QByteArray("(missing)") << 256 << Write([pem] {
            return storeCertificate(QStringLiteral("AppendToSslStorage"), pem);
        }) << QStringLiteral("error Cannot write the certificate store: ") + qt_error_string(EFBIG);
        QTest::newRow("pinned certificate store")
            << paths.pinnedCertificate() << QByteArray("(missing)") << 256
            << Write([pem] { return storeCertificate(QStringLiteral("PinSslCertificate"), pem); })
            << QStringLiteral("error Cannot write the certificate store: ") + qt_error_string(EFBIG);

        const QUuid id(QStringLiteral("{6f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9}"));
        ZUN::Info::Plan::BackupFile plan;
        plan.setId(id);
        plan.setName(QString(8192, QLatin1Char('n')));
        const QString xml = plan.toXml();
        QTest::newRow("plan file") << Platform::PlanStore::fileFor(id) << QByteArray("(missing)") << 4096
                                   << Write([xml] {
                                          try {
                                              Platform::Service::instance().parts().plans().save(
                                                  xml, QUuid(), QStringLiteral("tester"),
                                                  Platform::PlanStore::SaveMode::CreateOrReplace);
                                          } catch (const Platform::ServiceError& refused) {
                                              return refused.message;
                                          }
                                          return QStringLiteral("saved");
                                      })
                                   << QStringLiteral("The plan cannot be stored: ") + qt_error_string(EFBIG);

        const QString exported = m_work.filePath(QStringLiteral("settings.zunconfiguration"));
        QTest::newRow("configuration export")
            << exported << QByteArray("(missing)") << 256 << Write([exported] {
                   try {
                       Platform::ConfigurationTransfer::exportTo(
                           Platform::Service::instance().parts().plans(), exported, false);
                   } catch (const Platform::ServiceError& refused) {
                       return refused.message;
                   }
                   return QStringLiteral("exported");
               })
            << QStringLiteral("Cannot write %1: %2").arg(exported, qt_error_string(EFBIG));

        // The plans of an import are stored with one write of the state: a state that cannot take
        // them all takes none, and every plan is refused with the reason.
        QJsonArray importedPlans;
        for (int i = 0; i < 50; ++i) {
            ZUN::Info::Plan::BackupFile imported;
            imported.setName(QStringLiteral("Imported %1").arg(i, 2, 10, QLatin1Char('0')));
            importedPlans.append(QJsonObject{{QStringLiteral("ID"), imported.id().toString()},
                                             {QStringLiteral("Profile"), QStringLiteral("tester")},
                                             {QStringLiteral("XML"), imported.toXml()}});
        }
        const QString configuration = m_work.filePath(QStringLiteral("plans.zunconfiguration"));
        writePlain(configuration,
                   QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("zun-configuration")},
                                             {QStringLiteral("version"), 1},
                                             {QStringLiteral("settings"), QJsonObject()},
                                             {QStringLiteral("product"), QJsonObject()},
                                             {QStringLiteral("proxy"), QJsonObject()},
                                             {QStringLiteral("accounts"), QJsonArray()},
                                             {QStringLiteral("plans"), importedPlans}})
                       .toJson());
        // The plan files of an import are written side by side before any is put in place: a plan
        // whose file is cut short is refused, and its temporary does not stay.
        QJsonArray largePlans;
        for (int i = 0; i < 3; ++i) {
            ZUN::Info::Plan::BackupFile large;
            large.setName(QStringLiteral("Large %1").arg(i));
            large.setItems(QStringList{QStringLiteral("/") + QString(8192, QLatin1Char('s'))});
            largePlans.append(QJsonObject{{QStringLiteral("ID"), large.id().toString()},
                                          {QStringLiteral("Profile"), QStringLiteral("tester")},
                                          {QStringLiteral("XML"), large.toXml()}});
        }
        const QString largeImport = m_work.filePath(QStringLiteral("large.zunconfiguration"));
        writePlain(largeImport,
                   QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("zun-configuration")},
                                             {QStringLiteral("version"), 1},
                                             {QStringLiteral("settings"), QJsonObject()},
                                             {QStringLiteral("product"), QJsonObject()},
                                             {QStringLiteral("proxy"), QJsonObject()},
                                             {QStringLiteral("accounts"), QJsonArray()},
                                             {QStringLiteral("plans"), largePlans}})
                       .toJson());
        const QUuid largeId(largePlans.at(0).toObject().value(QStringLiteral("ID")).toString());
        QTest::newRow("plan file of an import")
            << Platform::PlanStore::fileFor(largeId) << QByteArray("(missing)") << 4096
            << Write([largeImport] {
                   const QJsonObject reply = Platform::ConfigurationTransfer::importFrom(
                       Platform::Service::instance().parts().plans(), largeImport, false);
                   return QStringLiteral("result %1, %2 of %3 plans refused: %4")
                       .arg(reply.value(QStringLiteral("result")).toInt())
                       .arg(reply.value(QStringLiteral("planFailed")).toInt())
                       .arg(reply.value(QStringLiteral("planSize")).toInt())
                       .arg(reply.value(QStringLiteral("planError")).toString());
               })
            << QStringLiteral("result 1, 3 of 3 plans refused: The plan Large 0 cannot be stored: The plan "
                              "cannot be stored: %1")
                   .arg(qt_error_string(EFBIG));

        const QString state = Platform::Service::instance().state().path();
        QTest::newRow("configuration import")
            << state << QByteArray("{\n    \"plans\": {\n    }\n}\n") << 8192
            << Write([configuration] {
                   const QJsonObject reply = Platform::ConfigurationTransfer::importFrom(
                       Platform::Service::instance().parts().plans(), configuration, false);
                   return QStringLiteral("result %1, %2 of %3 plans refused: %4")
                       .arg(reply.value(QStringLiteral("result")).toInt())
                       .arg(reply.value(QStringLiteral("planFailed")).toInt())
                       .arg(reply.value(QStringLiteral("planSize")).toInt())
                       .arg(reply.value(QStringLiteral("planError")).toString());
               })
            // The product database, larger than the limit, refuses the plans' names first.
            << QStringLiteral(
                   "result 1, 50 of 50 plans refused: The plan Imported 00 cannot be stored: The plan "
                   "cannot be stored: disk I/O error Unable to commit transaction");
    }

    void cutShortWriteFailsAndLeavesTheFile() {
        QFETCH(QString, path);
        QFETCH(QByteArray, before);
        QFETCH(int, limit);
        QFETCH(Write, write);
        QFETCH(QString, failure);

        if (before != "(missing)" && !before.isEmpty())
            writePlain(path, before);
        const QByteArray found = contentOf(path);
        const QStringList names = namesIn(QFileInfo(path).absolutePath());
        QString result;
        {
            const SizeLimit sizeLimit{rlim_t(limit)};
            result = write();
        }
        QVERIFY2(result.startsWith(failure), qPrintable(result));
        QCOMPARE(contentOf(path), found);
        QStringList after = namesIn(QFileInfo(path).absolutePath());
        after.removeAll(QFileInfo(path).fileName() + QStringLiteral(".lock"));
        QStringList expected = names;
        expected.removeAll(QFileInfo(path).fileName() + QStringLiteral(".lock"));
        QCOMPARE(after, expected);
    }
};

QTEST_GUILESS_MAIN(CheckedWritesTest)
#include "tst_checkedwrites.moc"
