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

QSharedPointer<CommandBase> AccountFactory::create(const QString& name, KOR::Cloud::Type type,
                                                   CommandType kind) {
    using KOR::Cloud::Type;
    switch (type) {
    case Type::FileSystem:
        return QSharedPointer<CommandBase>(new FileSystemAccount(name, kind, nullptr));
    case Type::AmazonS3:
    case Type::AmazonS3Chinese:
    case Type::Wasabi:
    case Type::AlibabaCloud:
        return QSharedPointer<CommandBase>(new AmazonBaseAccount(name, kind, nullptr));
    case Type::Minio:
        return QSharedPointer<CommandBase>(new MinioAccount(name, kind, nullptr));
    case Type::AmazonS3Like:
        return QSharedPointer<CommandBase>(new S3CompatibleAccount(name, kind, nullptr));
    case Type::AzureBlob:
        return QSharedPointer<CommandBase>(new AzureBlobAccount(name, kind, nullptr));
    case Type::GoogleStorage:
        return QSharedPointer<CommandBase>(new GoogleAccount(name, kind, nullptr));
    case Type::BackBlaze:
        return QSharedPointer<CommandBase>(new BackBlazeAccount(name, kind, nullptr));
    case Type::Sftp:
        return QSharedPointer<CommandBase>(new SFTPAccount(name, kind, nullptr));
    default:
        return QSharedPointer<CommandBase>();
    }
}

} // namespace ZUN::CLI
