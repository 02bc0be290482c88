#include "platform/plan/PlanHeadReader.h"

#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanValues.h"
#include "platform/plan/PlanXmlReader.h"

#include <QXmlStreamReader>

#include <cstring>
#include <memory>
#include <vector>

namespace ZUN::Info::Plan {

using Platform::PlanValues;
using Platform::PlanXmlReader;

namespace {

// The fields read, each the text of the first element of its name in its group.
enum Field {
    TypeField,
    SubTypeField,
    IdField,
    NameField,
    StorageField,
    EnabledField,
    ScheduleTypeField,
    SpecificDateField,
    FrequencyField,
    DailyRecurrenceField,
    OccursAtField,
    FromField,
    TillField,
    PeriodField,
    FieldCount
};

// The groups whose children hold fields: the plan, its (first) schedule, the schedule's (first)
// window of a repeat within the day; any other element holds none.
enum Group { PlanGroup, ScheduleGroup, WindowGroup, NoGroup };

struct Texts {
    QString text[FieldCount];
    bool found[FieldCount] = {};
    bool scheduleSeen = false;
    bool windowSeen = false;
};

struct Child {
    const char* name;
    Group group;
    int field;
};

// The elements of each group that hold a field or open a group.
const std::vector<Child>& childrenOf(Group group) {
    static const std::vector<Child> plan{
        {"Type", NoGroup, TypeField}, {"SubType", NoGroup, SubTypeField},   {"ID", NoGroup, IdField},
        {"Name", NoGroup, NameField}, {"StorageId", NoGroup, StorageField}, {"Schedule", ScheduleGroup, -1}};
    static const std::vector<Child> schedule{{"Enabled", NoGroup, EnabledField},
                                             {"Type", NoGroup, ScheduleTypeField},
                                             {"SpecificDate", NoGroup, SpecificDateField},
                                             {"FrequencyType", NoGroup, FrequencyField},
                                             {"DailyRecurrence", NoGroup, DailyRecurrenceField},
                                             {"OccursAt", NoGroup, OccursAtField},
                                             {"OccursEvery", WindowGroup, -1}};
    static const std::vector<Child> window{
        {"From", NoGroup, FromField}, {"Till", NoGroup, TillField}, {"Period", NoGroup, PeriodField}};
    static const std::vector<Child> none;
    switch (group) {
    case PlanGroup:
        return plan;
    case ScheduleGroup:
        return schedule;
    case WindowGroup:
        return window;
    case NoGroup:
        break;
    }
    return none;
}

bool onlySpace(const QString& text) {
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Collects the texts of the fields from the events of a reading of the document.
class Collector {
public:
    explicit Collector(Texts* texts)
        : m_texts(texts) {}

    bool atRoot() const { return m_open.empty(); }

    // An element starts: a field, a group or neither, by its name in the group it is in. False for
    // a root element that is not a plan.
    bool start(QStringView name) {
        endRun();
        if (m_open.empty()) {
            m_open.push_back(PlanGroup);
            return name == QLatin1String("Plan");
        }
        Group opened = NoGroup;
        for (const Child& child : childrenOf(m_field >= 0 ? NoGroup : m_open.back())) {
            if (name != QLatin1String(child.name))
                continue;
            if (child.field >= 0 && !m_texts->found[child.field]) {
                m_texts->found[child.field] = true;
                m_field = child.field;
                m_fieldDepth = m_open.size() + 1;
            } else if (child.group == ScheduleGroup && !m_texts->scheduleSeen) {
                m_texts->scheduleSeen = true;
                opened = ScheduleGroup;
            } else if (child.group == WindowGroup && !m_texts->windowSeen) {
                m_texts->windowSeen = true;
                opened = WindowGroup;
            }
            break;
        }
        m_open.push_back(opened);
        return true;
    }

    void end() {
        endRun();
        if (m_field >= 0 && m_open.size() == m_fieldDepth)
            m_field = -1;
        m_open.pop_back();
    }

    bool inField() const { return m_field >= 0; }

    // Text within a field is gathered into runs that end at the next markup, as the document form
    // makes its text nodes; CDATA is taken as it is.
    void characters(QStringView text) {
        if (m_field >= 0)
            m_run.append(text.data(), int(text.size()));
    }
    void cdata(QStringView text) {
        endRun();
        if (m_field >= 0)
            m_texts->text[m_field].append(text.data(), int(text.size()));
    }

    // A run of text that is only white space is no text node of the document form.
    void endRun() {
        if (m_run.isEmpty())
            return;
        if (m_field >= 0 && !onlySpace(m_run))
            m_texts->text[m_field] += m_run;
        m_run.clear();
    }

private:
    Texts* m_texts;
    std::vector<Group> m_open;
    int m_field = -1;
    size_t m_fieldDepth = 0;
    QString m_run;
};

QStringView viewOf(const QStringRef& text) {
    return QStringView(text.unicode(), text.size());
}

// A reading by QXmlStreamReader.
PlanHeadReader::Result streamPass(const QString& xml, Texts* texts) {
    Collector collector(texts);
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!collector.start(viewOf(reader.qualifiedName())))
                return PlanHeadReader::Result::NoPlan;
            break;
        case QXmlStreamReader::EndElement:
            collector.end();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                collector.cdata(viewOf(reader.text()));
            else
                collector.characters(viewOf(reader.text()));
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return PlanHeadReader::Result::Undecided;
        default:
            collector.endRun();
            break;
        }
    }
    return reader.hasError() ? PlanHeadReader::Result::Undecided : PlanHeadReader::Result::Plan;
}

// A reading of the plain XML the plan writer writes, many times faster than a stream reader's:
// an optional declaration of version 1.0, elements without attributes, text with the five named
// entities. It checks that this XML is well formed to its end and answers Undecided at anything
// else (a comment, an attribute, a character reference, a carriage return, a name beyond ASCII
// letters, digits, '_', '.' and '-'), which the stream reader then reads.
class QuickScan {
public:
    QuickScan(const QString& xml, Texts* texts)
        : m_at(xml.constData())
        , m_end(xml.constData() + xml.size())
        , m_collector(texts) {}

    PlanHeadReader::Result run() {
        const QChar* begin = m_at;
        if (!declaration())
            return PlanHeadReader::Result::Undecided;
        // White space comes only after a declaration here.
        if (m_at != begin)
            skipSpace();
        while (m_at < m_end) {
            if (*m_at != QLatin1Char('<')) {
                if (m_collector.atRoot() || !text())
                    return PlanHeadReader::Result::Undecided;
                continue;
            }
            ++m_at;
            const PlanHeadReader::Result result =
                m_at < m_end && *m_at == QLatin1Char('/') ? endTag() : startTag();
            if (result != PlanHeadReader::Result::Plan)
                return result;
            if (m_names.empty() && m_started)
                return rest();
        }
        return PlanHeadReader::Result::Undecided;
    }

private:
    static bool nameStart(QChar c) {
        const ushort u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
    }
    static bool nameChar(QChar c) {
        const ushort u = c.unicode();
        return nameStart(c) || (u >= '0' && u <= '9') || u == '.' || u == '-';
    }

    bool startsWith(const char* text) const {
        const size_t length = std::strlen(text);
        if (size_t(m_end - m_at) < length)
            return false;
        for (size_t i = 0; i < length; ++i) {
            if (m_at[i] != QLatin1Char(text[i]))
                return false;
        }
        return true;
    }

    bool declaration() {
        if (!startsWith("<?"))
            return true;
        for (const char* form : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\"?>"}) {
            if (startsWith(form)) {
                m_at += std::strlen(form);
                return true;
            }
        }
        return false;
    }

    void skipSpace() {
        while (m_at < m_end &&
               (*m_at == QLatin1Char(' ') || *m_at == QLatin1Char('\n') || *m_at == QLatin1Char('\t')))
            ++m_at;
    }

    QStringView name() {
        const QChar* from = m_at;
        if (m_at < m_end && nameStart(*m_at)) {
            while (m_at < m_end && nameChar(*m_at))
                ++m_at;
        }
        return QStringView(from, m_at - from);
    }

    PlanHeadReader::Result startTag() {
        const QStringView tag = name();
        if (tag.isEmpty())
            return PlanHeadReader::Result::Undecided;
        const bool empty = startsWith("/>");
        if (!empty && !startsWith(">"))
            return PlanHeadReader::Result::Undecided;
        m_at += empty ? 2 : 1;
        m_started = true;
        if (!m_collector.start(tag))
            return PlanHeadReader::Result::NoPlan;
        if (empty)
            m_collector.end();
        else
            m_names.push_back(tag);
        return PlanHeadReader::Result::Plan;
    }

    PlanHeadReader::Result endTag() {
        ++m_at;
        const QStringView tag = name();
        if (m_names.empty() || tag != m_names.back() || !startsWith(">"))
            return PlanHeadReader::Result::Undecided;
        ++m_at;
        m_names.pop_back();
        m_collector.end();
        return PlanHeadReader::Result::Plan;
    }

    // After the plan's element: nothing but white space.
    PlanHeadReader::Result rest() {
        skipSpace();
        return m_at == m_end ? PlanHeadReader::Result::Plan : PlanHeadReader::Result::Undecided;
    }

    // The text up to the next markup; false at anything this reading leaves to the stream reader.
    bool text() {
        const QChar* from = m_at;
        for (; m_at < m_end && *m_at != QLatin1Char('<'); ++m_at) {
            const ushort u = m_at->unicode();
            if (u == '&') {
                m_collector.characters(QStringView(from, m_at - from));
                if (!entity())
                    return false;
                from = m_at + 1;
            } else if ((u < 0x20 && u != '\t' && u != '\n') || u >= 0xfffe || QChar::isSurrogate(u) ||
                       (u == '>' && m_at - from >= 2 && m_at[-1] == QLatin1Char(']') &&
                        m_at[-2] == QLatin1Char(']'))) {
                return false;
            }
        }
        m_collector.characters(QStringView(from, m_at - from));
        return true;
    }

    // The named entity at '&', added to the text; m_at is left on its ';'.
    bool entity() {
        static const struct {
            const char* name;
            char value;
        } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& entity : entities) {
            if (startsWith(entity.name)) {
                const QChar value = QLatin1Char(entity.value);
                m_collector.characters(QStringView(&value, 1));
                m_at += std::strlen(entity.name) - 1;
                return true;
            }
        }
        return false;
    }

    const QChar* m_at;
    const QChar* m_end;
    Collector m_collector;
    std::vector<QStringView> m_names;
    bool m_started = false;
};

PlanHeadReader::Result quickScan(const QString& xml, Texts* texts) {
    return QuickScan(xml, texts).run();
}

// The schedule's fields as Schedule::read reads them.
void readSchedule(const Texts& texts, Schedule* schedule) {
    schedule->setEnable(PlanXmlReader::flagOf(texts.text[EnabledField], schedule->isEnable()));
    schedule->setType(
        Schedule::Type(PlanXmlReader::numberOf(texts.text[ScheduleTypeField], schedule->type())));
    if (texts.found[SpecificDateField])
        schedule->setSpecificDate(PlanValues::toDateTime(texts.text[SpecificDateField]));
    schedule->setFrequencyType(Schedule::FrequencyType(
        PlanXmlReader::numberOf(texts.text[FrequencyField], schedule->frequencyType())));
    schedule->setDailyRecurrence(
        PlanXmlReader::flagOf(texts.text[DailyRecurrenceField], schedule->dailyRecurrence()));
    if (texts.found[OccursAtField])
        schedule->setOccursAt(PlanValues::toTime(texts.text[OccursAtField]));
    Schedule::OccursEvery window = schedule->occursEvery();
    if (texts.found[FromField])
        window.from = PlanValues::toTime(texts.text[FromField]);
    if (texts.found[TillField])
        window.till = PlanValues::toTime(texts.text[TillField]);
    window.period = int(PlanXmlReader::numberOf(texts.text[PeriodField], window.period));
    schedule->setOccursEvery(window);
}

// The kind's number as Base reads it; false when the element is missing or holds no number.
bool kindNumber(const Texts& texts, Field field, int* value) {
    bool ok = false;
    *value = texts.text[field].trimmed().toInt(&ok);
    return texts.found[field] && ok;
}

} // namespace

PlanHeadReader::Result PlanHeadReader::read(const QString& xml, PlanHead* head) {
    Texts texts;
    Result result = quickScan(xml, &texts);
    if (result == Result::Undecided) {
        texts = Texts();
        result = streamPass(xml, &texts);
    }
    if (result != Result::Plan)
        return result;
    PlanHead read;
    if (!kindNumber(texts, TypeField, &read.type) || !kindNumber(texts, SubTypeField, &read.subtype))
        return Result::NoPlan;
    if (texts.found[IdField])
        read.id = PlanValues::toUuid(texts.text[IdField]);
    if (texts.found[NameField])
        read.name = texts.text[NameField];
    else
        read.name = std::unique_ptr<Base>(Factory::make(read.type, read.subtype))->name();
    if (texts.found[StorageField])
        read.storage = PlanValues::toUuid(texts.text[StorageField]);
    readSchedule(texts, &read.schedule);
    *head = read;
    return Result::Plan;
}

} // namespace ZUN::Info::Plan
