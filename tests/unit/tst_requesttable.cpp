/*
 * Looks up one command id after another in the request table, the response records and the change
 * gate, and checks that the three agree. The data function pairs an id with a type check for its
 * record and with the expected change flag. The test function asks requestOf, makerFor and
 * ChangeGate::changes about that id and compares the answers. A second test sends an unlisted id
 * through the same lookups and then registers a record for it, which nothing here takes back.
 */
#include "platform/communication/ChangeGate.h"
#include "platform/communication/V2RequestTable.h"
#include "platform/communication/V2ResponseRecords.h"
#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/Plan.h"
#include "platform/communication/v2/Repository.h"
#include "platform/communication/v2/RepositoryData.h"
#include "platform/communication/v2/Storage.h"
#include "platform/communication/v2/Tav.h"

#include <QtTest>

// Every second-generation request is one row of the request table: the library reads its answer
// into the row's record, and ChangeGate holds signals for exactly the requests that change what a
// later command sees.
namespace {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Common::Communication::ChangeGate;

// Compares by the type of the object that the maker returns, so two different makers for the same
// record both pass. A maker that returns null gives false, because a cast of a null pointer is
// null. The maker itself is called without a check, so callers must make sure it is set first.
template <typename Record> bool isRecord(V2::Command::ResponseMaker make) {
    const QSharedPointer<V2::Command::Response> response = make();
    return !response.dynamicCast<Record>().isNull();
}

using RecordCheck = bool (*)(V2::Command::ResponseMaker);

} // namespace

// Test columns are stored by meta type, so the function pointer type is declared before addColumn
// and QFETCH use it. The macro specializes a template of Qt's and therefore stands outside the
// unnamed namespace.
Q_DECLARE_METATYPE(RecordCheck)

class TestRequestTable : public QObject {
    Q_OBJECT

private slots:
    // The test visits only the ids written here, so a new request needs a row of its own to be
    // covered. Cells must follow the column order: id, record check, change flag.
    void everyRequestIsARow_data() {
        QTest::addColumn<QUuid>("id");
        QTest::addColumn<RecordCheck>("isItsRecord");
        QTest::addColumn<bool>("changes");

        QTest::newRow("GetConnection")
            << V2::GetConnection::CommandId << &isRecord<V2::GetConnection::Response> << false;
        QTest::newRow("GetConnectionById")
            << V2::GetConnectionById::CommandId << &isRecord<V2::GetConnectionById::Response> << false;
        QTest::newRow("GetPlanList") << V2::Plan::GetPlanList::CommandId
                                     << &isRecord<V2::Plan::GetPlanList::Response> << false;
        QTest::newRow("GetBackupPlanList") << V2::Plan::GetBackupPlanList::CommandId
                                           << &isRecord<V2::Plan::GetBackupPlanList::Response> << false;
        QTest::newRow("GetRestorePlanList") << V2::Plan::GetRestorePlanList::CommandId
                                            << &isRecord<V2::Plan::GetRestorePlanList::Response> << false;
        QTest::newRow("EditPlan") << V2::Plan::EditPlan::CommandId
                                  << &isRecord<V2::Plan::EditPlan::Response> << true;
        QTest::newRow("RemovePlan") << V2::Plan::RemovePlan::CommandId
                                    << &isRecord<V2::Plan::RemovePlan::Response> << true;
        QTest::newRow("StartPlan") << V2::Plan::StartPlan::CommandId
                                   << &isRecord<V2::Plan::StartPlan::Response> << true;
        QTest::newRow("StopPlan") << V2::Plan::StopPlan::CommandId
                                  << &isRecord<V2::Plan::StopPlan::Response> << true;
        QTest::newRow("GetBunchList") << V2::Repository::GetBunchList::CommandId
                                      << &isRecord<V2::Repository::GetBunchList::Response> << false;
        QTest::newRow("GetGenerationList") << V2::Repository::GetGenerationList::CommandId
                                           << &isRecord<V2::Repository::GetGenerationList::Response> << false;
        QTest::newRow("GetBunchRestorePointList")
            << V2::Repository::GetBunchRestorePointList::CommandId
            << &isRecord<V2::Repository::GetBunchRestorePointList::Response> << false;
        QTest::newRow("GetRestorePointPaths")
            << V2::Repository::GetRestorePointPaths::CommandId
            << &isRecord<V2::Repository::GetRestorePointPaths::Response> << false;
        QTest::newRow("GetRestorePointList")
            << V2::Repository::GetRestorePointList::CommandId
            << &isRecord<V2::Repository::GetRestorePointList::Response> << false;
        QTest::newRow("GetContent") << V2::Repository::GetContent::CommandId
                                    << &isRecord<V2::Repository::GetContent::Response> << false;
        // This row sits among the repository requests, yet its flag is true while the reads above
        // it have false. The flag belongs to the single request, not to its namespace.
        QTest::newRow("StartDeepSync") << V2::Repository::StartDeepSync::CommandId
                                       << &isRecord<V2::Repository::StartDeepSync::Response> << true;
        QTest::newRow("RemoveDataBunch") << V2::Repository::RemoveDataBunch::CommandId
                                         << &isRecord<V2::Repository::RemoveDataBunch::Response> << true;
        QTest::newRow("RemoveDataGeneration")
            << V2::Repository::RemoveDataGeneration::CommandId
            << &isRecord<V2::Repository::RemoveDataGeneration::Response> << true;
        QTest::newRow("SaveStorage") << V2::Storage::SaveStorage::CommandId
                                     << &isRecord<V2::Storage::SaveStorage::Response> << true;
        QTest::newRow("SendLog") << V2::Tav::SendLog::CommandId
                                 << &isRecord<V2::Tav::SendLog::Response> << true;
    }

    void everyRequestIsARow() {
        QFETCH(QUuid, id);
        QFETCH(RecordCheck, isItsRecord);
        QFETCH(bool, changes);
        // The row is a pointer and null means not listed. QVERIFY leaves the function on failure,
        // so the lines below never follow a null row.
        const V2::RequestRow* row = V2::requestOf(id);
        QVERIFY(row);
        QCOMPARE(row->id, id);
        QVERIFY(isItsRecord(row->response));
        // The same record must also be reachable without the row. Both makers are run and judged
        // by type, so they need not be the same function.
        const V2::Command::ResponseMaker maker = V2::ResponseRecords::makerFor(id);
        QVERIFY(maker);
        QVERIFY(isItsRecord(maker));
        // The row's effect is reduced to a bool before the comparison. For EditPlan both this line
        // and the gate must give true, for GetPlanList both must give false.
        QCOMPARE(row->effect == V2::Effect::Changes, changes);
        QCOMPARE(ChangeGate::changes(id), changes);
    }

    // An id the table does not list has no record and changes nothing, until a record is added.
    void unlistedIdIsNoRequest() {
        // A random id will not match a listed one, and it differs on each run.
        const QUuid id = QUuid::createUuid();
        QVERIFY(!V2::requestOf(id));
        QVERIFY(!V2::ResponseRecords::makerFor(id));
        QVERIFY(!ChangeGate::changes(id));
        QVERIFY(!ChangeGate::changes(QUuid()));
        V2::ResponseRecords::add(id,
                                 [] { return QSharedPointer<V2::Command::Response>(new V2::EmptyResponse); });
        QVERIFY(V2::ResponseRecords::makerFor(id));
        // Adding a record only tells how an answer is read. The gate must still answer false for
        // the id afterwards.
        QVERIFY(!ChangeGate::changes(id));
    }
};

QTEST_GUILESS_MAIN(TestRequestTable)
#include "tst_requesttable.moc"
