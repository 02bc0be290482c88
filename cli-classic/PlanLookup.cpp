#include "cli-classic/PlanLookup.h"

#include "cli-classic/RunResult.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ParseCommand::Utility {

namespace {

namespace Info = ZUN::Common::Communication::Commands::Format::Plan::DataType::Info;
using NotFound = QPair<bool, QUuid>;

// The plan list, or why there is none (printed).
bool plans(QJsonArray* list) {
    const QPair<bool, QJsonArray> answer = ZUN::Common::Communication::Commands::Sync::getPlansList();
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

QString bareId(const QJsonObject& plan) {
    return plan.value(Info::ID).toString().mid(1, 36);
}

} // namespace

QPair<bool, QUuid> findPlanById(const QString& text) {
    QJsonArray list;
    if (!plans(&list))
        return NotFound(false, QUuid());
    for (const QJsonValue& value : qAsConst(list)) {
        if (value.toObject().value(Info::Name).toString() == text)
            return {true, QUuid(value.toObject().value(Info::ID).toString())};
    }
    if ((text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) || text.size() == 36) {
        for (const QJsonValue& value : qAsConst(list)) {
            const QString id = value.toObject().value(Info::ID).toString();
            if (id == text || bareId(value.toObject()) == text)
                return {true, QUuid(id)};
        }
    }
    if (text.size() > 3) {
        for (const QJsonValue& value : qAsConst(list)) {
            const QString id = bareId(value.toObject());
            if (value.toObject().value(Info::Name).toString().startsWith(text) || id.startsWith(text))
                return {true, QUuid(id)};
        }
    }
    KOR::KorDebug("").output() << "Wrong plan name specified! plan name: " << text << "\n";
    Cli::RunResult::markFailed();
    return NotFound(false, QUuid());
}

QPair<bool, QUuid> findPlanIdByShortId(const QString& text) {
    QJsonArray list;
    if (!plans(&list))
        return NotFound(false, QUuid());
    if (text.size() > 3) {
        for (const QJsonValue& value : qAsConst(list)) {
            const QString id = bareId(value.toObject());
            if (id.startsWith(text))
                return {true, QUuid(id)};
        }
    }
    KOR::KorDebug("").output() << "Wrong plan id specified! plan id: " << text << "\n";
    Cli::RunResult::markFailed();
    return NotFound(false, QUuid());
}

} // namespace ParseCommand::Utility
