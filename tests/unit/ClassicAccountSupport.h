#pragma once

#include "AccountTestSupport.h"

#include "cli-classic/account/AccountBase.h"
#include "cli-classic/account/AccountOptionNames.h"
#include "definitions/CloudTypes.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <type_traits>

// Shared steps of the classic account tests: account objects with their protected steps opened,
// and the stored parameters of the last save request in the journal.
namespace ClassicAccountSupport {

// A type's account object whose steps a test may call one by one. A class that serves several
// types of one family is made from the type's row of the provider table.
template <typename T> class Opened : public T {
public:
    explicit Opened(int type)
        : Opened(type, std::is_constructible<T, int>{}) {}
    using T::checkContainer;
    using T::containerList;
    using T::parse;
    using T::parseContainers;

private:
    Opened(int type, std::true_type)
        : T(type) {}
    Opened(int type, std::false_type)
        : T(*KOR::Cloud::providerOf(static_cast<KOR::Cloud::Type>(type))) {}
};

using Options = QMap<QString, QString>;

// The parameters object of the last classic "SaveStorage" request in the journal.
inline QJsonObject lastSaveFields() {
    const QList<QJsonObject> saves = AccountTestSupport::journalOf(QStringLiteral("SaveStorage"));
    return saves.isEmpty() ? QJsonObject() : saves.constLast().value("fields").toObject();
}

} // namespace ClassicAccountSupport
