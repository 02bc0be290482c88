#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>

namespace ZUN::Defines::Log {

// Checks a folder that is to hold the programs' log files (ZUN::LogFolder). The programs and the
// stand-in service's workers run as the user, and log lines tell what the user backs up: the
// folder must be one the user can read, write and search, and that nobody else may write (others
// could put links there in place of the log files).
class LocationCheck {
    Q_DECLARE_TR_FUNCTIONS(LocationCheck)
public:
    enum Error { NoError = 0, EmptyPath = 1, CannotCreate = 2, NoPermissions = 3, SharedFolder = 4 };

    LocationCheck()
        : m_errorString()
        , m_errorTexts{
              {NoError, tr("No error")},
              {EmptyPath, tr("Logs directory must not be empty")},
              {CannotCreate, tr("Unable to create the specified logs path")},
              {NoPermissions, tr("Logs directory must be readable and writable by the user")},
              {SharedFolder, tr("Logs directory must not be writable by other users")},
          } {}
    ~LocationCheck() = default;

    // Makes `path` absolute and clean, creates the folder when it is missing (for the user alone,
    // 0700) and checks it. An existing folder's permissions are checked, never changed. Returns
    // false with error() and errorString() telling why.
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
