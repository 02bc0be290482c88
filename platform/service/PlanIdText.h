#pragma once

#include <QString>
#include <QUuid>

namespace Platform {

// A plan's id as its file name and its record in the state spell it: braced, lower case.
inline QString planIdText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

} // namespace Platform
