#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/CommandType.h"

#include <QCommandLineOption>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace KOR::Cloud {
class IOperation;
struct ProviderRow;
enum class S3Endpoint;
} // namespace KOR::Cloud

namespace ZUN::CLI {

class UpdateAccount;

// Common base of the account add and edit commands, one per storage type: the shared options and
// their checks, the lookup of the account an edit changes, the check of the new configuration
// (the folder for a file-system account, the cloud library's check for the others), the container
// listing with the certificate trust prompt, and the save. A type class registers the options it
// uses, reads them after process() of this class, adds its configuration and parameters through
// the virtual operations and then calls updateAccount().
class BaseAccount : public CommandBase {
    Q_OBJECT
public:
    // The command of the row's storage type, named by its word.
    BaseAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);
    ~BaseAccount() override;

    int process(const QStringList& args) override;

    // The computer's name.
    static QString defaultPrefix();
    // The whole content of a key file; empty when the path is empty or the file cannot be read.
    static QByteArray convertPathToPrivateKey(const QString& path);
    // Reads the key file as convertPathToPrivateKey does, but refuses one past the key bound: the
    // message is printed and false returned, so the command ends before it asks the service or the
    // storage anything.
    static bool readPrivateKeyFile(const QString& path, QByteArray* key);

signals:
    void waitComplete();

protected:
    virtual QMap<QString, QVariant> cloudConfig();
    virtual QJsonObject initParams();
    virtual bool listContainers();
    virtual bool checkContainer();

    // ProcessStarted when the save request went out, else ProcessDone (the reason is printed).
    int updateAccount();
    bool checkConfig();
    bool getAccount();
    bool checkPath(const QString& path);
    void parseContainers(const QJsonArray& data);

    bool isAdd() const { return m_commandType == AddCommand; }
    bool isEdit() const { return m_commandType == EditCommand; }
    // The "DetailParams" object of the stored account an edit changes; empty in add mode.
    QJsonObject storedParams() const;
    // A stored text parameter, trimmed; a protected one is decrypted first.
    QString storedText(const QString& key) const;
    QString storedSecret(const QString& key) const;
    // Sets value from the stored parameter when it is still null (an edit leaves given values).
    void fillFromStored(QVariant& value, const QString& key) const;
    void fillSecretFromStored(QVariant& value, const QString& key) const;
    // Reads a --ssl style switch; false (the message printed) when its value is refused.
    bool readSwitch(const QCommandLineOption& option, QVariant& value);

protected slots:
    virtual void onAddAccountResult();
    virtual void onErrorAddAccountResult();
    virtual void onGetAccountResult();

protected:
    QCommandLineOption nameOption;
    QCommandLineOption newNameOption;
    QCommandLineOption idOption;
    QCommandLineOption prefixOption;
    QCommandLineOption sslOption;
    QCommandLineOption endpointOption;
    QCommandLineOption signatureVersionOption;
    QCommandLineOption folderPathOption;

    QVariant folderPathValue;
    QVariant nameValue;
    QVariant idValue;
    QVariant prefixValue;
    QVariant useSslValue;
    QVariant endpointValue;
    QVariant signatureVersionValue;

    const CommandType m_commandType;
    const int m_storageType;
    const KOR::Cloud::S3Endpoint m_endpoint;
    QVariant storedAccount;
    bool containerCheck = false;
    bool certificatePrompt = false;
    QString containerName;
    QStringList containers;
    QMap<QString, QVariant> cloudConfiguration;

private:
    bool runCheckOperation();
    bool storedNameUsable() const;
    // The trust prompt for the untrusted certificate the failed operation received; true when the
    // user trusted it.
    bool trustCertificate(const KOR::Cloud::IOperation& operation);
    void lookupFailed(const QString& text);

    QEventLoop m_waitLoop;
    bool m_lookupOk = false;
    QString m_matchedDisplayName;
    QPointer<UpdateAccount> m_update;
    bool m_saveFailed = false;
};

} // namespace ZUN::CLI
