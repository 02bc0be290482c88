#pragma once

#include <QPair>
#include <QString>
#include <QUuid>

// Plan lookups of the classic plan commands, through the service's plan list. Each prints why
// it found nothing; comparisons are case-sensitive.
namespace ParseCommand::Utility {

// By exact name, then by full id (with or without braces), then, for 4 characters or more, by the
// first plan in list order whose name or id starts with the text.
QPair<bool, QUuid> findPlanById(const QString& text);
// By the start of the id (without braces), 4 characters or more.
QPair<bool, QUuid> findPlanIdByShortId(const QString& text);

} // namespace ParseCommand::Utility
