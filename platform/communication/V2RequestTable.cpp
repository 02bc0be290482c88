/*
 * Holds the compile-time list of second-generation requests and finds a row by its command id.
 * Each row joins an id to a function that makes a blank answer record and to a mark telling
 * whether the request reads or changes. The build stops if the list holds a null or repeated id,
 * so requestOf() can return the first match it meets. ResponseRecords::makerFor() turns to that
 * lookup when no maker was added for an id.
 */
#include "platform/communication/V2RequestTable.h"

#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/Plan.h"
#include "platform/communication/v2/Repository.h"
#include "platform/communication/v2/RepositoryData.h"
#include "platform/communication/v2/Storage.h"
#include "platform/communication/v2/Tav.h"

#include <cstddef>

namespace ZUN::Common::Communication::V2 {

namespace {

template <typename ResponseType> QSharedPointer<Command::Response> make() {
    // The pointer is made as one to the base class because the function's address must fit
    // Command::ResponseMaker exactly. Each call allocates a new record, so two commands never fill
    // the same one.
    return QSharedPointer<Command::Response>(new ResponseType);
}

// As the array is constexpr, every CommandId must be a compile-time constant. Row order does not
// affect a lookup, since the ids are distinct. The three plan-list requests have separate ids but
// one Response type, so their makers yield the same kind of record.
constexpr RequestRow Requests[] = {
    {GetConnection::CommandId, make<GetConnection::Response>, Effect::Reads},
    {GetConnectionById::CommandId, make<GetConnectionById::Response>, Effect::Reads},
    {Plan::GetPlanList::CommandId, make<Plan::GetPlanList::Response>, Effect::Reads},
    {Plan::GetBackupPlanList::CommandId, make<Plan::GetBackupPlanList::Response>, Effect::Reads},
    {Plan::GetRestorePlanList::CommandId, make<Plan::GetRestorePlanList::Response>, Effect::Reads},
    {Plan::EditPlan::CommandId, make<Plan::EditPlan::Response>, Effect::Changes},
    {Plan::RemovePlan::CommandId, make<Plan::RemovePlan::Response>, Effect::Changes},
    {Plan::StartPlan::CommandId, make<Plan::StartPlan::Response>, Effect::Changes},
    {Plan::StopPlan::CommandId, make<Plan::StopPlan::Response>, Effect::Changes},
    {Repository::GetBunchList::CommandId, make<Repository::GetBunchList::Response>, Effect::Reads},
    {Repository::GetGenerationList::CommandId, make<Repository::GetGenerationList::Response>, Effect::Reads},
    {Repository::GetBunchRestorePointList::CommandId, make<Repository::GetBunchRestorePointList::Response>,
     Effect::Reads},
    {Repository::GetRestorePointPaths::CommandId, make<Repository::GetRestorePointPaths::Response>,
     Effect::Reads},
    {Repository::GetRestorePointList::CommandId, make<Repository::GetRestorePointList::Response>,
     Effect::Reads},
    {Repository::GetContent::CommandId, make<Repository::GetContent::Response>, Effect::Reads},
    {Repository::StartDeepSync::CommandId, make<Repository::StartDeepSync::Response>, Effect::Changes},
    {Repository::RemoveDataBunch::CommandId, make<Repository::RemoveDataBunch::Response>, Effect::Changes},
    {Repository::RemoveDataGeneration::CommandId, make<Repository::RemoveDataGeneration::Response>,
     Effect::Changes},
    {Storage::SaveStorage::CommandId, make<Storage::SaveStorage::Response>, Effect::Changes},
    {Tav::SendLog::CommandId, make<Tav::SendLog::Response>, Effect::Changes},
};

// The service tells requests apart by id alone, so two requests sharing an id would reach the
// wrong handler; catch that when the table is compiled, not in the field.
template <std::size_t N> constexpr bool allDistinct(const RequestRow (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        // A null id fails the check too, even when only one row has it, so requestOf() finds
        // nothing for a null id.
        if (rows[i].id == QUuid())
            return false;
        // Starting after i compares each pair once and no row with itself: three rows give the
        // pairs 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < N; ++j) {
            if (rows[i].id == rows[j].id)
                return false;
        }
    }
    return true;
}

static_assert(allDistinct(Requests), "two second-generation requests share an identifier");

} // namespace

const RequestRow* requestOf(const QUuid& id) {
    // The pointer returned leads into the constant table, so it stays valid while the program runs
    // and the caller must not delete it.
    for (const RequestRow& row : Requests) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace ZUN::Common::Communication::V2
