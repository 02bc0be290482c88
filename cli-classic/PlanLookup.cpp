/*
 * Turns the text typed for a plan into the plan's id. Both lookups fetch the plan list anew, try
 * their rules over it in list order and return true with the first match's id. When nothing is
 * found they print the reason, mark the run as failed and return false with a null id, so a caller
 * needs to do neither.
 */
#include "cli-classic/PlanLookup.h"

#include "cli-classic/RunResult.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"

namespace ParseCommand::Utility {

namespace {

using NotFound = QPair<bool, QUuid>;
using ZUN::Common::Communication::PlanListAnswer;

// The plan list, or why there is none (printed).
bool plans(PlanListAnswer* list) {
    const QPair<bool, PlanListAnswer> answer =
        ZUN::Common::Communication::Commands::Sync::getPlansListAnswer();
    if (!answer.first) {
        KOR::KorDebug("").output() << "Get plan list error"
                                   << "\n";
        Cli::RunResult::markFailed();
        return false;
    }
    if (answer.second.isEmpty()) {
        KOR::KorDebug("").output() << "Plan list is empty"
                                   << "\n";
        Cli::RunResult::markFailed();
        return false;
    }
    *list = answer.second;
    return true;
}

// Ids in the list carry braces, 38 characters in all; skipping one and taking 36 leaves the bare
// form.
QString bareId(const PlanListAnswer& list, int index) {
    return list.id(index).mid(1, 36);
}

} // namespace

QPair<bool, QUuid> findPlanById(const QString& text) {
    PlanListAnswer list;
    if (!plans(&list))
        return NotFound(false, QUuid());
    // Exact names are tried over the whole list first, so a plan called "Docs" is found even when
    // "Docs2" stands before it.
    for (int i = 0; i < list.size(); ++i) {
        if (list.name(i) == text)
            return {true, QUuid(list.id(i))};
    }
    if ((text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) || text.size() == 36) {
        for (int i = 0; i < list.size(); ++i) {
            const QString id = list.id(i);
            if (id == text || bareId(list, i) == text)
                return {true, QUuid(id)};
        }
    }
    // Name and id are tested in one pass, so an earlier plan that matches by id wins over a later
    // one that matches by name.
    if (text.size() > 3) {
        for (int i = 0; i < list.size(); ++i) {
            const QString id = bareId(list, i);
            if (list.name(i).startsWith(text) || id.startsWith(text))
                return {true, QUuid(id)};
        }
    }
    KOR::KorDebug("").output() << "Wrong plan name specified! plan name: " << text << "\n";
    Cli::RunResult::markFailed();
    return NotFound(false, QUuid());
}

QPair<bool, QUuid> findPlanIdByShortId(const QString& text) {
    PlanListAnswer list;
    if (!plans(&list))
        return NotFound(false, QUuid());
    if (text.size() > 3) {
        for (int i = 0; i < list.size(); ++i) {
            const QString id = bareId(list, i);
            if (id.startsWith(text))
                return {true, QUuid(id)};
        }
    }
    KOR::KorDebug("").output() << "Wrong plan id specified! plan id: " << text << "\n";
    Cli::RunResult::markFailed();
    return NotFound(false, QUuid());
}

} // namespace ParseCommand::Utility
