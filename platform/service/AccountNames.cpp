#include "platform/service/AccountNames.h"

#include "definitions/AccountRecordKeys.h"
#include "platform/service/AccountStore.h"

#include <QFileInfo>

namespace Platform {

namespace {
namespace Key = ZUN::AccountRecordKey;
}

AccountNames::AccountNames() {
    for (const AccountStore::File& file : AccountStore::files())
        add(file.name, file.account);
}

bool AccountNames::takenByOther(const QString& name, const QUuid& id) const {
    for (auto it = m_idsByName.constFind(name); it != m_idsByName.constEnd() && it.key() == name; ++it) {
        if (it.value() != id)
            return true;
    }
    return false;
}

void AccountNames::stored(const QJsonObject& record) {
    const QString fileName = QFileInfo(AccountStore::fileFor(record.value(Key::Id).toString())).fileName();
    const auto before = m_byFile.constFind(fileName);
    if (before != m_byFile.constEnd()) {
        const auto named = m_idsByName.find(before->name, before->id);
        if (named != m_idsByName.end())
            m_idsByName.erase(named);
    }
    add(fileName, record);
}

void AccountNames::add(const QString& fileName, const QJsonObject& record) {
    const Entry entry{record.value(Key::DisplayName).toString(), QUuid(record.value(Key::Id).toString())};
    m_byFile.insert(fileName, entry);
    m_idsByName.insert(entry.name, entry.id);
}

} // namespace Platform
