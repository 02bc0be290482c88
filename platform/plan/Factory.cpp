/*
 * Turns plan XML into an object by reading the document twice: first for the kind, which picks the
 * class, then for the fields, which the new object loads itself.
 */
#include "platform/plan/Factory.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QDomDocument>

#include <memory>

namespace ZUN::Info::Plan {

Base* Factory::create(const QString& xml) {
    QDomDocument document;
    if (!document.setContent(xml))
        return nullptr;
    return create(document);
}

Base* Factory::create(const QDomDocument& document) {
    int type = 0;
    int subtype = 0;
    if (!Base::readKind(document, &type, &subtype))
        return nullptr;
    // The smart pointer frees the plan if fromDocument fails; make always gives an object, so no
    // null check is needed.
    std::unique_ptr<Base> plan(make(type, subtype));
    if (!plan->fromDocument(document))
        return nullptr;
    return plan.release();
}

Base* Factory::make(int type, int subtype) {
    if (type == Base::FileType && subtype == Base::BackupSubType)
        return new BackupFile();
    if (type == Base::FileType && subtype == Base::RestoreSubType)
        return new RestoreFile();
    return new Base();
}

} // namespace ZUN::Info::Plan
