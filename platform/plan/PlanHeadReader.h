#pragma once

#include "platform/plan/Schedule.h"

#include <QString>
#include <QUuid>

namespace ZUN::Info::Plan {

// What the plan lists show of a plan's XML, as the plan object made from it (Factory::create)
// would hold it: its kind, id, name, storage account and the fields of its schedule that say when
// it runs (whether it is on, once or recurring, the date of a single run, the frequency, the time
// of day or the window of a repeat within the day).
struct PlanHead {
    int type = 0;
    int subtype = 0;
    // Null when the XML has no ID element (the object made from it would have a new id that no
    // file names).
    QUuid id;
    QString name;
    QUuid storage;
    Schedule schedule{Schedule::PlanSchedule};
};

// Reads a plan's head in one pass of a stream reader, without building the document: a first
// list over thousands of plan files reads each. The document is read to its end, since a plan
// whose XML is not well formed anywhere is no plan. An element's text is that of its document
// form: the text and CDATA within it, without the runs of text that are only white space.
class PlanHeadReader {
public:
    enum class Result {
        // The XML is a plan: `head` holds its head.
        Plan,
        // The XML is well formed but no plan (another root, no kind): Factory::create gives null.
        NoPlan,
        // The stream reader cannot tell as the document form would: it refuses what the document
        // parser takes (a repeated attribute, a control character) or meets a document type
        // declaration or an entity it cannot expand. The document form decides.
        Undecided
    };
    static Result read(const QString& xml, PlanHead* head);
};

} // namespace ZUN::Info::Plan
