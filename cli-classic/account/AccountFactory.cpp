#include "cli-classic/account/AccountFactory.h"

#include "cli-classic/account/Azure.h"
#include "cli-classic/account/BackBlaze.h"
#include "cli-classic/account/FileSystem.h"
#include "cli-classic/account/Google.h"
#include "cli-classic/account/OpenStack.h"
#include "cli-classic/account/S3Compatible.h"
#include "cli-classic/account/SFtp.h"

namespace Cli::Account {

namespace {
using KOR::Cloud::Type;
constexpr int number(Type type) {
    return static_cast<int>(type);
}
} // namespace

const QMap<QString, int> NameToType{
    {QStringLiteral("amazons3"), number(Type::AmazonS3)},
    {QStringLiteral("amazons3chinese"), number(Type::AmazonS3Chinese)},
    {QStringLiteral("s3compatible"), number(Type::AmazonS3Like)},
    {QStringLiteral("centurylink"), number(Type::CenturyLink)},
    {QStringLiteral("cloudian"), number(Type::Cloudian)},
    {QStringLiteral("dreamobjects"), number(Type::DreamObjects)},
    {QStringLiteral("scality"), number(Type::Scality)},
    {QStringLiteral("thinkon"), number(Type::ThinkOn)},
    {QStringLiteral("verizon"), number(Type::Verizon)},
    {QStringLiteral("minio"), number(Type::Minio)},
    {QStringLiteral("wasabi"), number(Type::Wasabi)},
    {QStringLiteral("alibaba"), number(Type::AlibabaCloud)},
    {QStringLiteral("alibabacloud"), number(Type::AlibabaCloud)},
    {QStringLiteral("openstack"), number(Type::Openstack)},
    {QStringLiteral("hpcloud"), number(Type::HPCloud)},
    {QStringLiteral("oraclecloud"), number(Type::OracleCloud)},
    {QStringLiteral("oracle"), number(Type::OracleCloud)},
    {QStringLiteral("rackspace"), number(Type::Rackspace)},
    {QStringLiteral("softlayer"), number(Type::SoftLayer)},
    {QStringLiteral("azure"), number(Type::AzureBlob)},
    {QStringLiteral("azureblob"), number(Type::AzureBlob)},
    {QStringLiteral("google"), number(Type::GoogleStorage)},
    {QStringLiteral("backblaze"), number(Type::BackBlaze)},
    {QStringLiteral("filesystem"), number(Type::FileSystem)},
    {QStringLiteral("sftp"), number(Type::Sftp)},
};

QSharedPointer<Base> Factory::create(const QString& word) {
    return create(NameToType.value(word, -1));
}

QSharedPointer<Base> Factory::create(int type) {
    switch (static_cast<Type>(type)) {
    case Type::FileSystem:
        return QSharedPointer<FileSystem>::create(type);
    case Type::AzureBlob:
        return QSharedPointer<Azure>::create(type);
    case Type::GoogleStorage:
        return QSharedPointer<Google>::create(type);
    case Type::BackBlaze:
        return QSharedPointer<BackBlaze>::create(type);
    case Type::Sftp:
        return QSharedPointer<SFtp>::create(type);
    case Type::AmazonS3:
    case Type::AmazonS3Like:
    case Type::Scality:
    case Type::DreamObjects:
    case Type::Cloudian:
    case Type::ThinkOn:
    case Type::CenturyLink:
    case Type::AmazonS3Chinese:
    case Type::Minio:
    case Type::Verizon:
    case Type::Wasabi:
    case Type::AlibabaCloud:
        return QSharedPointer<S3Compatible>::create(type);
    case Type::OracleCloud:
    case Type::Rackspace:
    case Type::Openstack:
    case Type::SoftLayer:
    case Type::HPCloud:
        return QSharedPointer<OpenStack>::create(type);
    default:
        return QSharedPointer<Base>::create(-1);
    }
}

} // namespace Cli::Account
