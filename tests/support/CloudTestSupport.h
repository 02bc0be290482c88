#pragma once

#include "platform/cloud/IOperation.h"
#include "platform/cloud/OperationManager.h"
#include "platform/defines/ConfigurationFile.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QSharedPointer>
#include <QString>

// Points one fixed service URL of the cloud providers (config/zunData.conf) at a test server.
inline bool setCloudEndpoint(const QString& name, const QString& url) {
    QJsonObject endpoints = Platform::ConfigurationFile::value(QStringLiteral("CloudEndpoints")).toObject();
    endpoints.insert(name, url);
    return Platform::ConfigurationFile::setValue(QStringLiteral("CloudEndpoints"), endpoints);
}

// Runs an operation of the cloud library as the account commands do: start, wait in a local event
// loop for finished(), remove.
inline QSharedPointer<KOR::Cloud::IOperation> runOperation(QSharedPointer<KOR::Cloud::IOperation> operation) {
    if (!operation)
        return operation;
    QEventLoop loop;
    QObject::connect(operation.data(), &KOR::Cloud::IOperation::finished, &loop, &QEventLoop::quit);
    operation->start();
    loop.exec();
    operation->remove();
    return operation;
}
