#pragma once

#include <QString>

class QDomDocument;

namespace ZUN::Info::Plan {

class Base;

// Makes the plan object an XML document describes: a BackupFile for a file backup plan, a
// RestoreFile for a file restore plan, a plain Base for any other kind. The caller owns the
// result. Text that is no XML, or XML that is no plan, gives null, never a default plan.
class Factory {
public:
    static Base* create(const QString& xml);
    static Base* create(const QDomDocument& document);
    // An empty plan of the kind, with the defaults a plan read from XML starts from.
    static Base* make(int type, int subtype);
};

} // namespace ZUN::Info::Plan
