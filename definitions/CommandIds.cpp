#include "definitions/CommandIds.h"

#include <cstddef>

// The service tells second-generation commands apart by id alone, so two commands sharing an id
// would reach the wrong handler; catch that when the ids are compiled, not in the field.
namespace {

namespace V2 = ZUN::Common::Communication::V2;

constexpr QUuid commandIds[] = {
    V2::GetConnection::CommandId,
    V2::GetConnectionById::CommandId,
    V2::Plan::GetPlanList::CommandId,
    V2::Plan::GetBackupPlanList::CommandId,
    V2::Plan::GetRestorePlanList::CommandId,
    V2::Plan::EditPlan::CommandId,
    V2::Plan::RemovePlan::CommandId,
    V2::Plan::StartPlan::CommandId,
    V2::Plan::StopPlan::CommandId,
    V2::Repository::GetBunchList::CommandId,
    V2::Repository::GetGenerationList::CommandId,
    V2::Repository::GetBunchRestorePointList::CommandId,
    V2::Repository::GetRestorePointPaths::CommandId,
    V2::Repository::GetRestorePointList::CommandId,
    V2::Repository::GetContent::CommandId,
    V2::Repository::StartDeepSync::CommandId,
    V2::Repository::RemoveDataBunch::CommandId,
    V2::Repository::RemoveDataGeneration::CommandId,
    V2::Storage::SaveStorage::CommandId,
    V2::Tav::SendLog::CommandId,
};

template <std::size_t N> constexpr bool allDistinct(const QUuid (&ids)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (ids[i] == QUuid())
            return false;
        for (std::size_t j = i + 1; j < N; ++j) {
            if (ids[i] == ids[j])
                return false;
        }
    }
    return true;
}

static_assert(allDistinct(commandIds), "two second-generation commands share an identifier");

} // namespace
