#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>

namespace ZUN::Defines::Log {

// Checks a folder that is to hold the product's logs. The service and the programs run as
// different users and all of them write there, so the folder must exist and be readable,
// writable and searchable by everybody.
class LocationCheck {
    Q_DECLARE_TR_FUNCTIONS(LocationCheck)
public:
    enum Error { NoError = 0, EmptyPath = 1, CannotCreate = 2, NoPermissions = 3 };

    LocationCheck()
        : m_errorString()
        , m_errorTexts{
              {NoError, tr("No error")},
              {EmptyPath, tr("Logs directory must not be empty")},
              {CannotCreate, tr("Unable to create the specified logs path")},
              {NoPermissions,
               tr("Logs directory must have read & write permissions for all users (chmod 777)")},
          } {}
    ~LocationCheck() = default;

    // Makes `path` absolute and clean, creates the folder when it is missing (open to all users)
    // and checks it. An existing folder's permissions are checked, never changed. Returns false
    // with error() and errorString() telling why.
    bool prepare(QString& path);

    Error error() const { return m_error; }
    // The text of the last prepare(); empty before the first.
    QString errorString() const { return m_errorString; }

private:
    bool fail(Error error);

    Error m_error = NoError;
    QString m_errorString;
    QMap<Error, QString> m_errorTexts;
};

} // namespace ZUN::Defines::Log
