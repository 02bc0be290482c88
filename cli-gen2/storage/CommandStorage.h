#pragma once

#include "cli-gen2/CommandBase.h"
#include "common/ServiceCall.h"
#include "platform/communication/V2Command.h"
#include "platform/storage/Bunch.h"
#include "platform/storage/Connection.h"
#include "platform/storage/RestorePoint.h"

#include <QCommandLineOption>
#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace ZUN::CLI {

// Base of the storage commands: their common options with the checks, and the walk down one
// account's repository, one service request a level: the account, its bunches (backup sets), one
// bunch's generations, one generation's restore points, and one restore point's content page by
// page. The concrete commands handle the first three answers and decide whether the walk goes one
// level deeper; the base handles the restore points and the content.
class CommandStorage : public CommandBase {
    Q_OBJECT
public:
    CommandStorage(const HelpLine& line, bool generationMandatory, QObject* parent);

    int process(const QStringList& args) override;

    // A repository time as every storage line writes it (and as -r/--restore names a point): local
    // time in the system locale's short form.
    static QString dateText(const QDateTime& time);
    // A generation's password hint: Base64 of its UTF-8 text.
    static QString decodedHint(const QString& hint);

    // The most content objects one request asks for.
    static constexpr int PageSize = 500;
    // A need-retry answer is asked again after this long (scaled under test).
protected slots:
    virtual void onStorageListResult() = 0;
    virtual void onLoadBunchFromConnection() = 0;
    virtual void onLoadGenerationsFromBunch() = 0;
    virtual void onLoadRestorePointsFromGeneration();
    virtual void onLoadContent();

protected:
    using Step = bool (CommandStorage::*)();
    using Command = ZUN::Common::Communication::V2::Command;

    // The walk's steps: true when the request is on its way, false when the failure has been
    // reported as the command's error.
    bool storageList();
    bool loadBunchFromConnection();
    bool loadGenerationsFromBunch();
    bool loadRestorePointsFromGeneration();
    bool loadContent(int limit, int offset);

    // The checks every answer of the walk starts with. The command that answered is released when
    // the slot returns. Null when the slot has nothing more to do: the sender is no command, a
    // need-retry answer has scheduled `retry` again (none: it is an internal error), or the
    // failure has been reported.
    template <class Response> QSharedPointer<Response> walkReply(Step retry) {
        const Command* command = replyCommand(retry);
        if (!command)
            return nullptr;
        auto response = command->response().template dynamicCast<Response>();
        if (!response)
            emit error(QStringLiteral("Internal error: invalid command response format"));
        return response;
    }

    // The status checks of walkReply alone, for an answer whose record is not read: the command
    // when its answer is a success.
    const Command* replyCommand(Step retry);

    // True when the accounts hold the one the account step chose.
    bool hasConnection(const QList<ZUN::Info::Storage::Connection>& connections) const;
    // The account and bunch answers of the commands that act on one bunch: true when the accounts
    // answered hold the chosen one, and when the bunches hold one that -b or --bunch-id names
    // (then chosen). Otherwise the walk ends here: the failure has been reported, or a need-retry
    // answer asks that level again.
    bool confirmConnection();
    bool confirmBunch();
    // Chooses the first bunch that -b or --bunch-id names (bunchId and bunchName); false when
    // none does.
    bool chooseBunch(const QList<ZUN::Info::Repository::Bunch>& bunches);

    // Prints one restore point's line.
    void restoreInfo(const ZUN::Info::Repository::RestorePoint& point) const;

    // Sends the request as `commandId`, its answer queued to `slot` of this command. Reports the
    // failure texts given when there is no manager or no such command.
    template <class Receiver>
    bool send(const QUuid& commandId, const QSharedPointer<Command::Request>& request,
              void (Receiver::*slot)(), const QString& noManager, const QString& notRegistered) {
        Command* command = makeCommand(commandId, request, noManager, notRegistered);
        if (!command)
            return false;
        ServiceCall::send(command, static_cast<Receiver*>(this), slot);
        return true;
    }
    // The command with the request set, owned by this command meanwhile so that a request still in
    // flight when the run ends goes with it; null when the failure has been reported.
    Command* makeCommand(const QUuid& commandId, const QSharedPointer<Command::Request>& request,
                         const QString& noManager, const QString& notRegistered);

    QCommandLineOption m_accountOption;
    QCommandLineOption m_accountIdOption;
    QCommandLineOption m_bunchOption;
    QCommandLineOption m_bunchIdOption;
    QCommandLineOption m_generationOption;
    QCommandLineOption m_restoreOption;
    QCommandLineOption m_pathOption;
    QCommandLineOption m_limitOption;
    QCommandLineOption m_offsetOption;
    QCommandLineOption m_allOption;
    QCommandLineOption m_hintOption;

    QVariant m_accountValue;
    QVariant m_accountIdValue;
    QVariant m_bunchValue;
    QVariant m_bunchIdValue;
    QVariant m_generationValue;
    QVariant m_restoreValue;
    QVariant m_pathValue;
    QVariant m_limitValue;
    QVariant m_offsetValue;

    QUuid m_connectionId;
    QString m_connectionName;
    QUuid m_bunchId;
    QString m_bunchName;
    QUuid m_generationId;
    QDateTime m_restorePoint;
    bool m_generationMandatory;

private:
    // Asks for the next page while items are still allowed; false when the listing is complete.
    bool nextPage(int offset);
};

} // namespace ZUN::CLI
