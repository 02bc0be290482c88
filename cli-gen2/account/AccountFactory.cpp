/*
 * Picks the command class for a provider row by its family and, within the two S3 families, by the
 * row's endpoint setting. The row and the add or edit kind go on to the constructor. The commands
 * are made without a Qt parent, because the returned shared pointer owns them and a parent would
 * delete them a second time.
 */
#include "cli-gen2/account/AccountFactory.h"

#include "cli-gen2/account/AmazonBaseAccount.h"
#include "cli-gen2/account/AzureBlobAccount.h"
#include "cli-gen2/account/BackBlazeAccount.h"
#include "cli-gen2/account/FileSystemAccount.h"
#include "cli-gen2/account/GoogleAccount.h"
#include "cli-gen2/account/MinioAccount.h"
#include "cli-gen2/account/S3CompatibleAccount.h"
#include "cli-gen2/account/SFTPAccount.h"

namespace ZUN::CLI {

QSharedPointer<CommandBase> AccountFactory::create(const KOR::Cloud::ProviderRow& row, CommandType kind) {
    using KOR::Cloud::Family;
    using KOR::Cloud::S3Endpoint;
    switch (row.family) {
    case Family::FileSystem:
        return QSharedPointer<CommandBase>(new FileSystemAccount(row, kind, nullptr));
    case Family::AmazonS3:
    case Family::S3Compatible:
        // Both S3 families share these checks: Chosen gives MinioAccount, ChosenWithSignature
        // gives S3CompatibleAccount, and any other endpoint value falls through to
        // AmazonBaseAccount.
        if (row.endpoint == S3Endpoint::Chosen)
            return QSharedPointer<CommandBase>(new MinioAccount(row, kind, nullptr));
        if (row.endpoint == S3Endpoint::ChosenWithSignature)
            return QSharedPointer<CommandBase>(new S3CompatibleAccount(row, kind, nullptr));
        return QSharedPointer<CommandBase>(new AmazonBaseAccount(row, kind, nullptr));
    case Family::AzureBlob:
        return QSharedPointer<CommandBase>(new AzureBlobAccount(row, kind, nullptr));
    case Family::GoogleStorage:
        return QSharedPointer<CommandBase>(new GoogleAccount(row, kind, nullptr));
    case Family::BackBlaze:
        return QSharedPointer<CommandBase>(new BackBlazeAccount(row, kind, nullptr));
    case Family::Sftp:
        return QSharedPointer<CommandBase>(new SFTPAccount(row, kind, nullptr));
    // With no default label, compiler warnings can point out a family that has no case.
    case Family::OpenStack:
    case Family::Managed:
        break;
    }
    return QSharedPointer<CommandBase>();
}

} // namespace ZUN::CLI
