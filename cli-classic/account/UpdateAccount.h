#pragma once

#include <QMap>
#include <QString>
#include <QUuid>
#include <QVariant>

// Saves one storage account with the service (the classic "SaveStorage" request) and waits for
// the answer. A failure is printed on the console with a line end, and the result is false.
bool UpdateAccount(const QMap<QString, QVariant>& settings, const QUuid& id, const QString& displayName,
                   const QString& prefix, int type);
