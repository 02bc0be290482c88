#pragma once

#include "AccountTestSupport.h"

#include "cli-classic/account/AccountBase.h"
#include "cli-classic/account/AccountOptionNames.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Shared steps of the classic account tests: account objects with their protected steps opened,
// and the stored parameters of the last save request in the journal.
namespace ClassicAccountSupport {

// A type's account object whose steps a test may call one by one.
template <typename T> class Opened : public T {
public:
    explicit Opened(int type)
        : T(type) {}
    using T::checkContainer;
    using T::containerList;
    using T::parse;
    using T::parseContainers;
};

using Options = QMap<QString, QString>;

// The parameters object of the last classic "SaveStorage" request in the journal.
inline QJsonObject lastSaveFields() {
    const QList<QJsonObject> saves = AccountTestSupport::journalOf(QStringLiteral("SaveStorage"));
    return saves.isEmpty() ? QJsonObject() : saves.constLast().value("fields").toObject();
}

} // namespace ClassicAccountSupport
