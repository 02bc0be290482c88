/*
 * Decides whether a request may go to the service and keeps track of changes whose answer is still
 * due. Reads pass untouched; a change goes through admitChange(), which runs one hook and counts
 * it, and answered() takes it off the count and runs the other. The state is static and shared by
 * the whole process.
 */
#include "platform/communication/ChangeGate.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/V2RequestTable.h"

#include <QSet>

namespace ZUN::Common::Communication {

int ChangeGate::s_underWay = 0;
bool ChangeGate::s_carriedOut = false;
bool ChangeGate::s_closed = false;

namespace {

// A static inside a function is built at first use, so a hook can be set during the start-up of
// other static objects too.
ChangeGate::Hook& checkBeforeChange() {
    static ChangeGate::Hook check;
    return check;
}

ChangeGate::Hook& afterAnswer() {
    static ChangeGate::Hook after;
    return after;
}

// Notices (the uninstall notice) and the reads are left out: a later command sees nothing of them.
const QSet<QString>& changingClassic() {
    namespace Format = Commands::Format;
    static const QSet<QString> names{Format::Plan::Update::Name,
                                     Format::Plan::Remove::Name,
                                     Format::Plan::ExecuteStart::Name,
                                     Format::Plan::ExecuteStop::Name,
                                     Format::Storage::SaveStorage::Name,
                                     Format::Storage::DeleteFileSystem::Name,
                                     Format::Storage::SynchronizeRepository::Name,
                                     Format::System::ExportConfiguration::Name,
                                     Format::System::ImportConfiguration::Name,
                                     Format::System::AppendToSslStorage::Name,
                                     Format::System::PinSslCertificate::Name};
    return names;
}

} // namespace

bool ChangeGate::changes(const QString& classicName) {
    return changingClassic().contains(classicName);
}

// An id without a row in the request table counts as a read.
bool ChangeGate::changes(const QUuid& commandId) {
    const V2::RequestRow* row = V2::requestOf(commandId);
    return row != nullptr && row->effect == V2::Effect::Changes;
}

bool ChangeGate::admits(const QString& classicName) {
    return !changes(classicName) || admitChange();
}

bool ChangeGate::admits(const QUuid& commandId) {
    return !changes(commandId) || admitChange();
}

// The hook may itself call close(), which is why s_closed is tested again after it. Each true
// returned here must be matched by one answered().
bool ChangeGate::admitChange() {
    if (!s_closed && checkBeforeChange())
        checkBeforeChange()();
    if (s_closed)
        return false;
    ++s_underWay;
    return true;
}

// The state is updated before the hook runs, so the hook sees the new holdsSignals(). With two
// changes under way and one answered as undone, the count is 1 and signals stay held.
void ChangeGate::answered(bool carriedOut) {
    s_underWay = qMax(0, s_underWay - 1);
    s_carriedOut = s_carriedOut || carriedOut;
    if (afterAnswer())
        afterAnswer()();
}

void ChangeGate::setCheckBeforeChange(Hook check) {
    checkBeforeChange() = std::move(check);
}

void ChangeGate::setAfterAnswer(Hook after) {
    afterAnswer() = std::move(after);
}

// The hooks stay set.
void ChangeGate::reset() {
    s_underWay = 0;
    s_carriedOut = false;
    s_closed = false;
}

} // namespace ZUN::Common::Communication
