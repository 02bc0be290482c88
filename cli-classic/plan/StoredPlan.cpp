/*
 * Finds a plan's file by its id, parses it as XML and lets the plan factory build the object from
 * the document. Each kind of failure writes its own log line and gives a null pointer, so callers
 * must test the result.
 */
#include "cli-classic/plan/StoredPlan.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QDomDocument>
#include <QFile>

QString StoredPlan::path(const QUuid& id) {
    return SHARED::defines::Path::ETC::PLANS::plans_root() + id.toString().toLower() + QStringLiteral(".zun");
}

QSharedPointer<ZUN::Info::Plan::Base> StoredPlan::load(const QUuid& id) {
    const KOR::KorDebug log(QStringLiteral("ZUN"));
    QFile file(path(id));
    if (!file.open(QIODevice::ReadOnly)) {
        log.error() << "Unable to open the file plan," << file.errorString();
        return {};
    }
    QDomDocument mydocument;
    QString parseError;
    if (!mydocument.setContent(&file, &parseError)) {
        log.error() << "Can not read the plan," << parseError;
        return {};
    }
    file.close();
    QSharedPointer<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(mydocument));
    // Well-formed XML can still yield no plan; the null pointer is logged here and then returned.
    if (!plan)
        log.error() << "The plan file holds no plan:" << file.fileName();
    return plan;
}
