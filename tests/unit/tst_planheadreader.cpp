/*
 * Reads the same plan XML in two ways, with the stream reader and through the factory that builds
 * a plan object from the document, and demands that they agree. The document is the reference: no
 * expected values are written down, so a row passes when both sides read an odd input alike. The
 * rows fall into three groups: plans both accept, texts the factory refuses, and texts the factory
 * takes but the reader must answer with Undecided. Times are compared separately, against the
 * date-time parser of Qt.
 */
#include "platform/plan/Base.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanHeadReader.h"
#include "platform/plan/PlanValues.h"
#include "platform/plan/RestoreFile.h"

#include <QDateTime>
#include <QtTest>

#include <memory>

using ZUN::Info::Plan::Base;
using ZUN::Info::Plan::PlanHead;
using ZUN::Info::Plan::PlanHeadReader;
using ZUN::Info::Plan::Schedule;

namespace {

const QString Id = QStringLiteral("{0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9}");
// The length of the time a default plan name ends with ("dd.MM.yyyy hh:mm:ss").
constexpr int DefaultNameTime = 19;

// The name holds characters that XML has to escape, and the schedule is a weekly one that recurs
// within the day, every 30 minutes from 08:15 to 18:45, so the nested time fields are written too.
QString backupXml() {
    ZUN::Info::Plan::BackupFile plan;
    plan.setId(QUuid(Id));
    plan.setName(QStringLiteral("Mail & <archive> \"2024\""));
    plan.setStorage(QUuid(QStringLiteral("{6a7b8c9d-0e1f-4a2b-8c3d-4e5f60718293}")));
    plan.setItems({QStringLiteral("/home/user/mail")});
    Schedule& schedule = plan.schedule();
    schedule.setEnable(true);
    schedule.setFrequencyType(Schedule::Weekly);
    schedule.setDailyRecurrence(true);
    schedule.setOccursEvery(Schedule::OccursEvery(QTime(8, 15), QTime(18, 45), 30));
    return plan.toXml();
}

// Complements the backup plan with a name outside ASCII and a schedule that runs once, at a date
// given in UTC.
QString restoreXml() {
    ZUN::Info::Plan::RestoreFile plan;
    plan.setId(QUuid(Id));
    plan.setName(QStringLiteral("Restore \u00e9t\u00e9"));
    plan.schedule().setEnable(true);
    plan.schedule().setType(Schedule::Once);
    plan.schedule().setSpecificDate(QDateTime(QDate(2026, 3, 4), QTime(5, 6), Qt::UTC));
    return plan.toXml();
}

// A plan written by hand: the fields in another order, some missing, unknown elements between
// them, text split by comments, CDATA and character references.
QString handXml(const QString& inside) {
    // The XML declaration takes 21 characters and its line break one more; the rows that cut the
    // start off with mid() depend on this. The text passed in goes right after the id, as direct
    // children of the plan.
    return QStringLiteral("<?xml version=\"1.0\"?>\n<Plan>\n  <Type>0</Type>\n  <SubType>1</SubType>\n"
                          "  <ID>") +
           Id + QStringLiteral("</ID>\n") + inside + QStringLiteral("</Plan>\n");
}

// A failed QCOMPARE leaves only this helper. The test is marked as failed, but its caller goes on
// with the checks that follow.
void compareSchedules(const Schedule& read, const Schedule& expected) {
    QCOMPARE(read.isEnable(), expected.isEnable());
    QCOMPARE(read.type(), expected.type());
    QCOMPARE(read.specificDate(), expected.specificDate());
    QCOMPARE(read.frequencyType(), expected.frequencyType());
    QCOMPARE(read.dailyRecurrence(), expected.dailyRecurrence());
    QCOMPARE(read.occursAt(), expected.occursAt());
    QCOMPARE(read.occursEvery().from, expected.occursEvery().from);
    QCOMPARE(read.occursEvery().till, expected.occursEvery().till);
    QCOMPARE(read.occursEvery().period, expected.occursEvery().period);
}

} // namespace

// The head of a plan read by the stream reader is what the plan object made from the document
// holds, for plans as the programs write them and for odd ones written by hand; XML the stream
// reader cannot judge is left to the document.
class TestPlanHeadReader : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheDocument_data() {
        QTest::addColumn<QString>("xml");
        QTest::newRow("backup plan as written") << backupXml();
        QTest::newRow("restore plan as written") << restoreXml();
        QTest::newRow("no name: the kind's default") << handXml(QString());
        QTest::newRow("escaped and split text") << handXml(
            QStringLiteral("  <Name>a &amp; b<!-- note --> &#233;<![CDATA[ <c> ]]>&lt;d&gt;</Name>\n"));
        QTest::newRow("name of white space only") << handXml(QStringLiteral("<Name> \t\u00a0&#32;</Name>"));
        QTest::newRow("white space in CDATA") << handXml(QStringLiteral("<Name><![CDATA[  ]]></Name>"));
        QTest::newRow("name with child elements")
            << handXml(QStringLiteral("<Name>left<b> </b><i>mid</i> right</Name>"));
        // The first Name in the text lies inside another element and is no child of the plan. A
        // reader that took names at any depth would return "inner".
        QTest::newRow("unknown elements and a second name")
            << handXml(QStringLiteral("<Extra><Name>inner</Name></Extra><Name>first</Name><Name>second</Name>"
                                      "<Other a='1'/>"));
        QTest::newRow("prefixed names are other elements")
            << handXml(QStringLiteral("<x:Name xmlns:x='urn:x'>prefixed</x:Name><Name>plain</Name>"));
        // Padding, capitals in the id and in TRUE, and a start time that is no time: each value
        // has to be trimmed and converted as the document side does it.
        QTest::newRow("storage and schedule with spaces") << handXml(
            QStringLiteral("<StorageId>  {6A7B8C9D-0E1F-4A2B-8C3D-4E5F60718293} </StorageId>"
                           "<Schedule><Enabled> TRUE </Enabled><Type>1</Type>"
                           "<FrequencyType> 2 </FrequencyType><OccursAt>07:05</OccursAt>"
                           "<OccursEvery><From>x</From><Period>15</Period></OccursEvery></Schedule>"));
        // The second schedule contradicts the first, so mixing the two would change the enabled
        // flag and the frequency. The first one also holds two OccursEvery elements, of which only
        // the later has a period.
        QTest::newRow("only the first schedule")
            << handXml(QStringLiteral("<Schedule><Enabled>1</Enabled><OccursEvery/><OccursEvery><Period>5"
                                      "</Period></OccursEvery></Schedule><Schedule><Enabled>0</Enabled>"
                                      "<FrequencyType>3</FrequencyType></Schedule>"));
        // These elements carry the names of schedule fields but stand directly in the plan, so a
        // reader has to know which element it is in and not go by the name alone.
        QTest::newRow("schedule fields outside the schedule")
            << handXml(QStringLiteral("<Enabled>true</Enabled><OccursAt>10:00</OccursAt>"));
        QTest::newRow("once with a date")
            << handXml(QStringLiteral("<Schedule><Enabled>true</Enabled><Type>0</Type><SpecificDate>"
                                      "2026-01-02T03:04:05.000Z</SpecificDate></Schedule>"));
        QTest::newRow("named entities only")
            << handXml(QStringLiteral("  <Name> a &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos; </Name>\n"));
        QTest::newRow("name of spaces, tabs and new lines") << handXml(QStringLiteral("<Name> \n\t </Name>"));
        QTest::newRow("empty elements")
            << handXml(QStringLiteral("<Name/><StorageId/><Schedule><Enabled/><OccursAt/></Schedule>"));
        // The hour 24 is outside the range of QTime, while the end time is valid once its spaces
        // are trimmed.
        QTest::newRow("odd times") << handXml(
            QStringLiteral("<Schedule><Enabled>1</Enabled><DailyRecurrence>1</DailyRecurrence>"
                           "<OccursEvery><From>24:00:00.000</From><Till> 07:05:09.123 </Till>"
                           "</OccursEvery></Schedule>"));
        QTest::newRow("another kind")
            << QStringLiteral("<Plan><Type>1</Type><SubType>3</SubType><ID>%1</ID></Plan>").arg(Id);
        // The subtype comes before the type here. Both are needed to know the kind, and with it
        // the default name, so neither may be assumed to come first.
        QTest::newRow("restore kind without a name")
            << QStringLiteral("<Plan><SubType> 2 </SubType><Type>0</Type><ID>%1</ID></Plan>").arg(Id);
        QTest::newRow("no id") << QStringLiteral("<Plan><Type>0</Type><SubType>1</SubType></Plan>");
        QTest::newRow("id that is no id")
            << QStringLiteral("<Plan><Type>0</Type><SubType>1</SubType><ID>nope</ID></Plan>");
    }

    void sameAsTheDocument() {
        QFETCH(QString, xml);
        // The factory hands over a plain pointer that the caller has to delete, hence the
        // unique_ptr.
        const std::unique_ptr<Base> plan(ZUN::Info::Plan::Factory::create(xml));
        QVERIFY(plan);
        PlanHead head;
        QCOMPARE(PlanHeadReader::read(xml, &head), PlanHeadReader::Result::Plan);
        QCOMPARE(head.type, plan->type());
        QCOMPARE(head.subtype, plan->subtype());
        QCOMPARE(head.storage, plan->storage());
        compareSchedules(head.schedule, plan->schedule());
        // Without an ID element the head must hold a null id, and the id of the plan object is not
        // compared. An ID with a bad value still takes the first branch and has to come out as it
        // does in the document.
        if (xml.contains(QLatin1String("<ID>")))
            QCOMPARE(head.id, plan->id());
        else
            QVERIFY(head.id.isNull());
        // This is a plain text search, so the row with <Name/> does not count as having a name. If
        // the plan's name is empty there, it is compared in full; if it is a default one, the
        // other branch takes it. The two default names are made one after the other, and their
        // times may differ by a second.
        if (xml.contains(QLatin1String("<Name>")) || plan->name().isEmpty()) {
            QCOMPARE(head.name, plan->name());
        } else {
            // The default name of a file backup or restore plan ends with the time it was made.
            QCOMPARE(head.name.chopped(DefaultNameTime), plan->name().chopped(DefaultNameTime));
            QVERIFY(
                QDateTime::fromString(head.name.right(DefaultNameTime), QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                    .isValid());
        }
    }

    // A time as the plan writer writes it is read without the date-time parser, as the parser reads it.
    void timesReadAsTheParserReads_data() {
        QTest::addColumn<QString>("text");
        // Next to well-formed times stand near misses: minute 60, second 61, an hour of one digit,
        // two or four digits of milliseconds, wrong separators and a letter among the digits. A
        // shortcut that looks only at length or position would accept some of them.
        for (const char* text :
             {"21:30:00.000", "00:00:00.000", "23:59:59.999", " 07:05:09.123 ", "24:00:00.000",
              "12:60:00.000", "12:00:61.000", "7:05:09.123", "07:05:09.12", "07:05:09.1234", "07-05-09.123",
              "0a:05:09.123", "07:05:09", "07:05", "", "noon"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void timesReadAsTheParserReads() {
        QFETCH(QString, text);
        QTime parsed;
        // The formats go from the longest to the shortest and the first valid result wins: "07:05"
        // fails twice and is read by the last one. When none fits, as with "noon", parsed stays
        // invalid and toTime() has to return an invalid time as well.
        for (const char* format : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm"}) {
            parsed = QTime::fromString(text.trimmed(), QLatin1String(format));
            if (parsed.isValid())
                break;
        }
        QCOMPARE(Platform::PlanValues::toTime(text), parsed);
    }

    // XML that the document parser refuses as a plan is no plan to the stream reader either, or it
    // is left to the document.
    void noPlanWhereTheDocumentHasNone_data() {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << QString();
        QTest::newRow("not XML") << QStringLiteral("plan");
        QTest::newRow("another root") << QStringLiteral("<Plans><Type>0</Type><SubType>1</SubType></Plans>");
        // The prefix is bound to no namespace here, unlike in the row with a prefixed name above.
        QTest::newRow("prefixed root")
            << QStringLiteral("<x:Plan><Type>0</Type><SubType>1</SubType></x:Plan>");
        QTest::newRow("no kind") << QStringLiteral("<Plan><ID>%1</ID></Plan>").arg(Id);
        QTest::newRow("kind that is no number")
            << QStringLiteral("<Plan><Type>file</Type><SubType>1</SubType></Plan>");
        QTest::newRow("unclosed") << QStringLiteral("<Plan><Type>0</Type><SubType>1</SubType>");
        QTest::newRow("content after the plan") << handXml(QString()) + QStringLiteral("<More/>");
        // The sequence ]]> is not allowed in plain text. It comes after all the fields of the
        // head, so a reader that stopped as soon as it had them would miss it.
        QTest::newRow("damaged at the end") << handXml(QStringLiteral("<Tail>a]]>b</Tail>"));
        // The closing tag of the plan and its line break are 8 characters; the ninth is the last
        // bracket of the name's closing tag, so the text ends in "</Name".
        QTest::newRow("cut short") << handXml(QStringLiteral("<Name>n</Name>")).chopped(9);
        QTest::newRow("closed by another name") << handXml(QStringLiteral("<Name>n</Nam>"));
        QTest::newRow("text after the plan") << handXml(QString()) + QStringLiteral("tail");
    }

    void noPlanWhereTheDocumentHasNone() {
        QFETCH(QString, xml);
        // Checks the row itself first: if the factory accepted the text, the row would not belong
        // in this group.
        QVERIFY(!std::unique_ptr<Base>(ZUN::Info::Plan::Factory::create(xml)));
        PlanHead head;
        // Either of the other answers will do, since Undecided sends the caller to the document,
        // which refuses the text.
        QVERIFY(PlanHeadReader::read(xml, &head) != PlanHeadReader::Result::Plan);
    }

    // What the document parser takes and the stream reader refuses, or what the stream reader
    // would expand otherwise, is left to the document.
    void undecidedLeftToTheDocument_data() {
        QTest::addColumn<QString>("xml");
        // XML forbids an attribute given twice, so a strict reader stops here although the
        // document parser goes on.
        QTest::newRow("repeated attribute") << handXml(QStringLiteral("<Name a='1' a='2'>n</Name>"));
        QTest::newRow("undeclared entity") << handXml(QStringLiteral("<Name>&nbsp;</Name>"));
        QTest::newRow("control character") << handXml(QStringLiteral("<Name>a&#1;b</Name>"));
        // Cuts the first 22 characters, the declaration and its line break, because an XML
        // declaration may stand only at the very start and the document type now comes first.
        QTest::newRow("document type") << QStringLiteral("<!DOCTYPE Plan [<!ENTITY e \"ent\">]>") +
                                              handXml(QStringLiteral("<Name>&e;</Name>")).mid(22);
        // Cuts 21 characters, the old declaration without its line break, and puts the one for
        // version 1.1 in its place.
        QTest::newRow("XML 1.1") << QStringLiteral("<?xml version=\"1.1\"?>") + handXml(QString()).mid(21);
    }

    void undecidedLeftToTheDocument() {
        QFETCH(QString, xml);
        // The document must be able to make a plan from the text. That is why the reader has to
        // answer Undecided: any firm refusal would lose a plan that can be read.
        QVERIFY(std::unique_ptr<Base>(ZUN::Info::Plan::Factory::create(xml)));
        PlanHead head;
        QCOMPARE(PlanHeadReader::read(xml, &head), PlanHeadReader::Result::Undecided);
    }
};

QTEST_GUILESS_MAIN(TestPlanHeadReader)
#include "tst_planheadreader.moc"
