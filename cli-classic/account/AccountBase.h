#pragma once

#include "definitions/CloudTypes.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Cli::Account {

// One storage account of the classic program for one add or edit. write() runs the whole of it:
// read and check the options, let the type list the storage's containers and check the chosen
// one, then save the settings with the service. The steps that differ per storage type are the
// virtual operations; an object prints nothing but the trust prompt and reports through its
// result, isHelpNeeded(), errorString() and error().
class Base {
    Q_DECLARE_TR_FUNCTIONS(Base)

public:
    explicit Base(int type);
    virtual ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // Adds the account, or after edit() changes it.
    virtual bool write(const QMap<QString, QString>& options);
    virtual bool edit(const QMap<QString, QString>& options);
    virtual QString helpString() const;
    virtual int error() const;
    // Loads a stored account (its "DetailParams") before edit().
    virtual void setSettings(QMap<QString, QVariant> settings);

    QStringList containers() const { return containerList; }
    bool isHelpNeeded() const { return helpNeeded; }
    QString errorString() const { return errorText; }
    int type() const { return cloudType; }
    QString commandName() const;
    QString defaultPrefix() const;

    // What the service stores for the account and what the cloud library gets to reach it; read
    // after write() has parsed the options.
    virtual QMap<QString, QVariant> settings() const;
    virtual QMap<QString, QVariant> config() const;

protected:
    virtual bool checkOptions(const QMap<QString, QString>& options);
    virtual bool parse(const QMap<QString, QString>& options);
    bool storedNameUsable(const QMap<QString, QString>& options);
    virtual bool listContainers();
    virtual void parseContainers(const QJsonArray& list);
    virtual bool checkContainer();
    virtual QString errorHandler(int code, const QString& message) const;

    // True when the map holds the word.
    static bool has(const QMap<QString, QString>& options, const QString& word) {
        return options.contains(word);
    }

    const QString ContainerName = QStringLiteral("Name");
    int mode = 0;
    bool connectionChanged = false;
    int cloudType;
    QUuid id;
    bool helpNeeded = false;
    QString typeName;
    QString displayName;
    QString container;
    QString backupPrefix;
    int errorCode = 0;
    QString errorText;
    QStringList containerList;
};

} // namespace Cli::Account
