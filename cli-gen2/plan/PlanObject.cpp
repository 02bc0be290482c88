/*
 * Turns a plan from the service into console text, appended piece by piece to a buffer that the
 * caller may share between many entries. appendTo() writes the optional number and picks the short
 * or the detailed form; the other public methods wrap the same two writers around a fresh string.
 * The labels are shared by all entries, and the null check is made in the public methods, so the
 * two writers may use m_plan without testing it.
 */
#include "cli-gen2/plan/PlanObject.h"

#include "platform/core/ControlText.h"
#include <QStringBuilder>

namespace ZUN::CLI {

namespace {

// The id as QUuid::toString() writes it, made without its general formatting: a list writes
// thousands of them.
class IdText {
public:
    // Fills the buffer exactly: 32 digits, 4 dashes and 2 braces make its 38 characters, with no
    // room for a terminating zero.
    explicit IdText(const QUuid& id) {
        char* at = m_text;
        *at++ = '{';
        at = hex(at, id.data1, 8);
        *at++ = '-';
        at = hex(at, id.data2, 4);
        *at++ = '-';
        at = hex(at, id.data3, 4);
        *at++ = '-';
        // The fourth group is made of the first two bytes of data4: 0x8a and 0x0b are joined to
        // 0x8a0b and written as "8a0b". The other six bytes form the last group of twelve digits.
        at = hex(at, uint(id.data4[0]) << 8 | id.data4[1], 4);
        *at++ = '-';
        for (int i = 2; i < 8; ++i)
            at = hex(at, id.data4[i], 2);
        *at = '}';
    }
    // The length is passed because the buffer has no terminator. The result points into this
    // object and must not outlive it; a temporary lasts to the end of the full expression, which
    // is enough for one append.
    QLatin1String text() const { return QLatin1String(m_text, int(sizeof m_text)); }

private:
    // Writes the highest digit first, padded with zeros, and returns the place after the last one:
    // the value 0x2f with 4 digits gives "002f".
    static char* hex(char* at, uint value, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            at[digits - 1 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xf];
        return at + digits;
    }

    char m_text[38];
};

// The continuation lines' indent of an entry whose index has `width` digits: a tab and one space
// less than the width.
QLatin1String indentFor(int width) {
    static const char text[] = "\t                    ";
    // The length is held between 1 and the text without its terminator. Width 2, as for index 12,
    // gives the tab and one space; width 0 is raised to 1 and gives the tab alone.
    return QLatin1String(text, qBound(1, width, int(sizeof text) - 1));
}

} // namespace

// Filled by position in labels(), so a field added or moved here must be added or moved in that
// list as well.
struct PlanObject::Labels {
    QString displayName;
    QString id;
    QString type;
    QString status;
    QString lastRunStatus;
    QString lastRunTime;
    QString lastDuration;
    QString lastFileCount;
    QString lastFileSize;
    QString lastUploadCount;
    QString lastFailedCount;
    QString lastRunMessage;
    QString progressSteps;
    QString schedule;
    // The last-run status text of a plan that never ran, and what is shown in its place.
    QString unknown;
    QString neverRun;
};

const PlanObject::Labels& PlanObject::labels() {
    // Translated on the first call and kept for the rest of the run, so a translator has to be
    // installed before the first entry is written.
    static const Labels labels{tr("Display name: "),
                               tr("Id: "),
                               tr("Type: "),
                               tr("Status: "),
                               tr("Last run status: "),
                               tr("Last run time: "),
                               tr("Last duration: "),
                               tr("Last file count: "),
                               tr("Last file size: "),
                               tr("Last upload count: "),
                               tr("Last failed count: "),
                               tr("Last run message: "),
                               tr("Progress steps: "),
                               tr("Schedule: "),
                               tr("Unknown"),
                               tr("Plan never run")};
    return labels;
}

PlanObject::PlanObject(QSharedPointer<ZUN::Info::Plan::PlanObject> plan)
    : m_plan(std::move(plan)) {}

void PlanObject::initShortInfo(QString& text, int indexWidth) const {
    const Labels& label = labels();
    const QLatin1String indent = indentFor(indexWidth);
    const QString runStatus = m_plan->lastRunStatus().toString();
    // The comparison is between texts: it works as long as the translated "Unknown" here equals
    // the text the status gives for a plan that never ran.
    const bool neverRun = runStatus == label.unknown;
    text += label.displayName % KOR::ControlText::visible(m_plan->displayName()) % QLatin1Char('\n') %
            indent % label.id % IdText(m_plan->id()).text() % QLatin1Char('\n') % indent % label.type %
            m_plan->type().toString() % QLatin1Char('\n') % indent % label.status %
            m_plan->status().toString() % QLatin1Char('\n') % indent % label.lastRunStatus %
            (neverRun ? label.neverRun : runStatus) % QLatin1Char('\n');
    // A plan that never ran has no time to show, so the line is left out instead of being written
    // empty.
    if (!neverRun)
        text += indent % label.lastRunTime % m_plan->lastRunTime().toString(Qt::TextDate) % QLatin1Char('\n');
}

void PlanObject::initDetailInfo(QString& text) const {
    const Labels& label = labels();
    const QString runStatus = m_plan->lastRunStatus().toString();
    const bool neverRun = runStatus == label.unknown;
    text += label.displayName % KOR::ControlText::visible(m_plan->displayName()) % QLatin1Char('\n') %
            label.type % m_plan->type().toString() % QLatin1Char('\n') % label.status %
            m_plan->status().toString() % QLatin1Char('\n') % label.lastRunStatus %
            (neverRun ? label.neverRun : runStatus) % QLatin1Char('\n');
    // The figures of the last run are written only when there was one; the progress steps and the
    // schedule below follow in both cases.
    if (!neverRun) {
        text += label.lastRunTime % m_plan->lastRunTime().toString(Qt::TextDate) % QLatin1Char('\n') %
                label.id % m_plan->id().toString() % QLatin1Char('\n') % label.lastDuration %
                QString::number(m_plan->lastDuration()) % QLatin1Char('\n') % label.lastFileCount %
                QString::number(m_plan->lastFileCount()) % QLatin1Char('\n') % label.lastFileSize %
                QString::number(m_plan->lastFileSize()) % QLatin1Char('\n') % label.lastUploadCount %
                QString::number(m_plan->lastUploadedCount()) % QLatin1Char('\n') % label.lastFailedCount %
                QString::number(m_plan->lastFailedCount()) % QLatin1Char('\n') % label.lastRunMessage %
                m_plan->lastRunMessage() % QLatin1Char('\n');
    }
    text += label.progressSteps % m_plan->lastProgressSteps() % QLatin1Char('\n') % label.schedule %
            m_plan->schedule() % QLatin1Char('\n');
}
QString PlanObject::toString(int index, bool detailed) const {
    QString text;
    appendTo(text, index, detailed);
    return text;
}

void PlanObject::appendTo(QString& text, int index, bool detailed) const {
    // A null entry leaves the buffer untouched, without even its number.
    if (!m_plan)
        return;
    const QString number = QString::number(index);
    if (index >= 0)
        text += number % QLatin1String(" : ");
    if (detailed)
        initDetailInfo(text);
    else
        initShortInfo(text, number.size());
}

QString PlanObject::detailedInfo() const {
    QString text;
    if (m_plan)
        initDetailInfo(text);
    return text;
}

// The argument is ignored; width 0 gives the shortest indent.
QString PlanObject::shortInfo(int) const {
    QString text;
    if (m_plan)
        initShortInfo(text, 0);
    return text;
}

} // namespace ZUN::CLI
