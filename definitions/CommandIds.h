#pragma once

#include <QUuid>

#include "definitions/UuidText.h"

// Identifiers of the second-generation commands, by which the communication manager makes a
// command (commandFactoryV2). Each command has a namespace of its own; the communication library
// adds the command's Request and Response records to the same namespace, and lists the command as
// one row of its request table (platform/communication/V2RequestTable.cpp).
namespace ZUN::Common::Communication::V2 {

namespace GetConnection {
inline constexpr QUuid CommandId = Platform::uuidFromText("{184E5047-7039-4684-BD6A-137970A5700F}");
} // namespace GetConnection

namespace GetConnectionById {
inline constexpr QUuid CommandId = Platform::uuidFromText("{DC0B508A-2837-4D08-A2E5-D684B5417680}");
} // namespace GetConnectionById

namespace Plan {

namespace GetPlanList {
inline constexpr QUuid CommandId = Platform::uuidFromText("{87848DEF-BE2F-4494-8EC6-939687DF9F97}");
} // namespace GetPlanList

namespace GetBackupPlanList {
inline constexpr QUuid CommandId = Platform::uuidFromText("{3D9D0F5B-B6B4-4E7F-A4A2-7F2AE1718209}");
} // namespace GetBackupPlanList

namespace GetRestorePlanList {
inline constexpr QUuid CommandId = Platform::uuidFromText("{EE378B33-BEB1-4044-B8AF-49A1E7EA839C}");
} // namespace GetRestorePlanList

namespace EditPlan {
inline constexpr QUuid CommandId = Platform::uuidFromText("{F93542D7-FF31-4EF1-A17A-673A04333B7B}");
} // namespace EditPlan

namespace RemovePlan {
inline constexpr QUuid CommandId = Platform::uuidFromText("{358A0EBE-136C-49B8-8C99-436E869F83F6}");
} // namespace RemovePlan

namespace StartPlan {
inline constexpr QUuid CommandId = Platform::uuidFromText("{E506ED03-15AD-42A0-8255-922C0901CC7A}");
} // namespace StartPlan

namespace StopPlan {
inline constexpr QUuid CommandId = Platform::uuidFromText("{53E8A5F3-3CCA-460C-99A2-B0006FB93F82}");
} // namespace StopPlan

} // namespace Plan

namespace Repository {

namespace GetBunchList {
inline constexpr QUuid CommandId = Platform::uuidFromText("{33DF6975-2C49-431B-98D0-0ED4F117090A}");
} // namespace GetBunchList

namespace GetGenerationList {
inline constexpr QUuid CommandId = Platform::uuidFromText("{2F5C678D-9F4A-4783-BCD6-112497F4DC9B}");
} // namespace GetGenerationList

namespace GetBunchRestorePointList {
inline constexpr QUuid CommandId = Platform::uuidFromText("{92AD6C2A-EC6D-491C-8440-8BA1C5BDB210}");
} // namespace GetBunchRestorePointList

namespace GetRestorePointPaths {
inline constexpr QUuid CommandId = Platform::uuidFromText("{A810D985-FFF8-40B2-9E66-F92FA4754B4A}");
} // namespace GetRestorePointPaths

namespace GetRestorePointList {
inline constexpr QUuid CommandId = Platform::uuidFromText("{3F305E04-4CAD-41C8-934B-7A74DF47E6B8}");
} // namespace GetRestorePointList

namespace GetContent {
inline constexpr QUuid CommandId = Platform::uuidFromText("{FC29F0FA-6652-4BB8-AA28-EB4FD99806AE}");
} // namespace GetContent

namespace StartDeepSync {
inline constexpr QUuid CommandId = Platform::uuidFromText("{AFEC96B7-4B76-456F-8B5D-251200D23F8C}");
} // namespace StartDeepSync

namespace RemoveDataBunch {
inline constexpr QUuid CommandId = Platform::uuidFromText("{06CF4A0A-5762-402F-A3D9-0B968F5B8F41}");
} // namespace RemoveDataBunch

namespace RemoveDataGeneration {
inline constexpr QUuid CommandId = Platform::uuidFromText("{52C2E279-DA63-4829-971F-218D21195F6D}");
} // namespace RemoveDataGeneration

} // namespace Repository

namespace Storage {

namespace SaveStorage {
inline constexpr QUuid CommandId = Platform::uuidFromText("{38D04C66-28F5-4523-AFE1-895222149162}");
} // namespace SaveStorage

} // namespace Storage

namespace Tav {

namespace SendLog {
inline constexpr QUuid CommandId = Platform::uuidFromText("{02d99a30-cfc0-4662-9df7-afd0a396f176}");
} // namespace SendLog

} // namespace Tav

} // namespace ZUN::Common::Communication::V2
