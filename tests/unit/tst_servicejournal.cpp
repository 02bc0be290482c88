/*
 * Sends requests to the in-process service and reads back the journal line each one leaves, to
 * check that passwords in it become four asterisks. initTestCase must switch the home before it
 * writes the script.json that sets journal to true, and init removes the old journal before each
 * test row, so the file read afterwards holds just that row's request. One test hides the password
 * in plan XML, over both command generations; the other puts it in JSON nested below params.
 */
#include "TestHome.h"

#include "definitions/ClassicCommands.h"
#include "definitions/CommandIds.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// The service's request journal lives in the state folder: no secret of a request is written
// there in clear, neither in a field of its own nor inside a text that carries XML.
namespace {

// Worked out on each call, because initTestCase changes the home at run time; a namespace constant
// would be set before main.
QString journalPath() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/journal.jsonl");
}

// The password appears twice, once in an element with an attribute. It is inserted unescaped, so
// callers pass markup characters as entities. The same function builds the expected text, so
// layout and hint must come back unchanged.
QString planXml(const QString& password, const QString& hint) {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<Plan>\n  <Name>Docs</Name>\n  <Encryption>\n"
                          "    <EncryptionPassword>%1</EncryptionPassword>\n    <Hint>%2</Hint>\n"
                          "  </Encryption>\n  <Restore><EncryptionPassword kind=\"x\">%1</EncryptionPassword>"
                          "</Restore>\n</Plan>\n")
        .arg(password, hint);
}

} // namespace

class TestServiceJournal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void secretsInsidePlanXmlAreMasked_data();
    void secretsInsidePlanXmlAreMasked();
    void nestedSecretFieldsAreMasked();
};

void TestServiceJournal::initTestCase() {
    useTemporaryHome();
    // Must follow useTemporaryHome, or the path would not be the temporary one, and must come
    // before the tests first ask for the service.
    Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"),
                                    QJsonObject{{QStringLiteral("journal"), true}});
}

void TestServiceJournal::init() {
    QFile::remove(journalPath());
}

void TestServiceJournal::secretsInsidePlanXmlAreMasked_data() {
    QTest::addColumn<bool>("secondGeneration");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("written");

    QTest::newRow("CommonPlanEdit, clear password") << false << "Tr0ub4dor&3"
                                                    << "****";
    QTest::newRow("EditPlan, clear password") << true << "Tr0ub4dor&3"
                                              << "****";
    QTest::newRow("EditPlan, password of markup characters") << true << "a&amp;b&lt;c"
                                                             << "****";
    // A value already encrypted stays readable in the journal: written equals password, which also
    // switches off the search for it at the end of the test.
    QTest::newRow("CommonPlanEdit, encrypted password kept") << false << "enc1:QUJD"
                                                             << "enc1:QUJD";
    QTest::newRow("EditPlan, no password") << true << ""
                                           << "";
}

void TestServiceJournal::secretsInsidePlanXmlAreMasked() {
    QFETCH(bool, secondGeneration);
    QFETCH(QString, password);
    QFETCH(QString, written);

    Platform::Service& service = Platform::Service::instance();
    const QString xml = planXml(password, QStringLiteral("my cat"));
    if (secondGeneration) {
        service.secondGeneration(
            ZUN::Common::Communication::V2::Plan::EditPlan::CommandId,
            QJsonObject{{QStringLiteral("planId"), QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}")},
                        {QStringLiteral("data"), xml}});
    } else {
        namespace Key = ZUN::Common::Communication::Commands::Format::Plan::Update::Request;
        service.classic(QStringLiteral("CommonPlanEdit"),
                        QJsonObject{{QStringLiteral("params"), QJsonObject{{Key::XML, xml}}}});
    }
    QFile journal(journalPath());
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QByteArray line = journal.readAll();
    // fromJson takes one document only. A second line in the journal would make the parse fail and
    // leave stored empty.
    const QJsonObject fields =
        QJsonDocument::fromJson(line).object().value(QStringLiteral("fields")).toObject();
    const QString stored =
        fields.value(secondGeneration ? QStringLiteral("data") : QStringLiteral("planXML")).toString();
    QCOMPARE(stored, planXml(written, QStringLiteral("my cat")));
    // An empty password would be found in any line, so short values are left to the comparison
    // above. Kept values are meant to be there.
    if (password.size() > 4 && written != password)
        QVERIFY2(!line.contains(password.toUtf8()), line.constData());
}

// A secret field deep in a request is masked by its name, whatever the level.
void TestServiceJournal::nestedSecretFieldsAreMasked() {
    Platform::Service::instance().classic(
        QStringLiteral("StorageTestConnection"),
        QJsonObject{
            {QStringLiteral("params"),
             QJsonObject{{QStringLiteral("options"),
                          QJsonArray{QJsonObject{{QStringLiteral("SecretKey"), QStringLiteral("s3cr3t")},
                                                 {QStringLiteral("Region"), QStringLiteral("eu")}}}}}}});
    QFile journal(journalPath());
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QByteArray line = journal.readAll();
    QVERIFY2(!line.contains("s3cr3t"), line.constData());
    // The exact bytes are compared, so this also fixes the compact form, with no space after the
    // colon.
    QVERIFY2(line.contains("\"SecretKey\":\"****\""), line.constData());
    // The neighbour in the same object stays readable: masking goes field by field, not by whole
    // objects.
    QVERIFY2(line.contains("\"Region\":\"eu\""), line.constData());
}

QTEST_GUILESS_MAIN(TestServiceJournal)
#include "tst_servicejournal.moc"
