#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

namespace ZUN::ErrorCodes {

// One error of a session's report: the service's error number, its text and the file it concerns.
class ErrorInfo {
public:
    enum Part { Code = 1, Message = 2, Path = 4 };

    ErrorInfo(int code, const QString& message, const QString& path);

    int code() const { return m_code; }
    QString message() const { return m_message; }
    QString path() const { return m_path; }
    // The parts named by `parts` (a sum of Part values) in the order code, message, path:
    // "Error 5: Access denied (/home/a.txt)".
    QString toString(int parts) const;

private:
    int m_code;
    QString m_message;
    QString m_path;
};

using ErrorInfoPtr = QSharedPointer<ErrorInfo>;

// The list of errors that the service writes into a session's error text, either as XML
//   <?xml version="1.0"?><errors><error code="5" path="/a">text</error>...</errors>
// or as JSON  [{"code": 5, "message": "text", "path": "/a"}, ...]. Parsing appends to the list.
class ErrorInfoList {
public:
    explicit ErrorInfoList(const QList<ErrorInfoPtr>& list);

    bool fromXml(const QByteArray& data);
    bool fromJson(const QByteArray& data);
    QList<ErrorInfoPtr> errorInfoList() const { return m_list; }

private:
    QList<ErrorInfoPtr> m_list;
};

} // namespace ZUN::ErrorCodes
