#include "platform/communication/V2ResponseRecords.h"

#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/Plan.h"
#include "platform/communication/v2/Repository.h"
#include "platform/communication/v2/RepositoryData.h"
#include "platform/communication/v2/Storage.h"
#include "platform/communication/v2/Tav.h"

#include <QHash>

namespace ZUN::Common::Communication::V2 {

namespace {

template <typename ResponseType> QSharedPointer<Command::Response> make() {
    return QSharedPointer<Command::Response>(new ResponseType);
}

QHash<QUuid, Command::ResponseMaker>& makers() {
    static QHash<QUuid, Command::ResponseMaker> table{
        {GetConnection::CommandId, make<GetConnection::Response>},
        {GetConnectionById::CommandId, make<GetConnectionById::Response>},
        {Plan::GetPlanList::CommandId, make<Plan::GetPlanList::Response>},
        {Plan::GetBackupPlanList::CommandId, make<Plan::GetBackupPlanList::Response>},
        {Plan::GetRestorePlanList::CommandId, make<Plan::GetRestorePlanList::Response>},
        {Plan::EditPlan::CommandId, make<Plan::EditPlan::Response>},
        {Plan::StartPlan::CommandId, make<Plan::StartPlan::Response>},
        {Plan::StopPlan::CommandId, make<Plan::StopPlan::Response>},
        {Plan::RemovePlan::CommandId, make<Plan::RemovePlan::Response>},
        {Repository::GetBunchList::CommandId, make<Repository::GetBunchList::Response>},
        {Repository::GetBunchRestorePointList::CommandId,
         make<Repository::GetBunchRestorePointList::Response>},
        {Repository::GetGenerationList::CommandId, make<Repository::GetGenerationList::Response>},
        {Repository::GetRestorePointPaths::CommandId, make<Repository::GetRestorePointPaths::Response>},
        {Repository::GetRestorePointList::CommandId, make<Repository::GetRestorePointList::Response>},
        {Repository::GetContent::CommandId, make<Repository::GetContent::Response>},
        {Repository::StartDeepSync::CommandId, make<Repository::StartDeepSync::Response>},
        {Repository::RemoveDataBunch::CommandId, make<Repository::RemoveDataBunch::Response>},
        {Repository::RemoveDataGeneration::CommandId, make<Repository::RemoveDataGeneration::Response>},
        {Storage::SaveStorage::CommandId, make<Storage::SaveStorage::Response>},
        {Tav::SendLog::CommandId, make<Tav::SendLog::Response>},
    };
    return table;
}

} // namespace

Command::ResponseMaker ResponseRecords::makerFor(const QUuid& commandId) {
    return makers().value(commandId, nullptr);
}

void ResponseRecords::add(const QUuid& commandId, Command::ResponseMaker maker) {
    makers().insert(commandId, maker);
}

} // namespace ZUN::Common::Communication::V2
