#pragma once

#include <QJsonObject>
#include <QSharedPointer>
#include <QString>

namespace ZUN::Configuration {

// A configuration export file, read in one of the formats derived from this class. A format that
// cannot read a file throws a QString saying why.
class Manager {
public:
    virtual ~Manager();

    virtual void open(const QString& path) = 0;

    QString path() const { return m_path; }
    QJsonObject content() const { return m_content; }

    // A file name for a new export, unique to the second, with the export extension.
    static QString genConfigurationName();

protected:
    Manager() = default;

    QString m_path;
    QJsonObject m_content;
};

// The plain format: a JSON document whose top level is an object.
class UnixFormat : public Manager {
public:
    UnixFormat() {}
    ~UnixFormat() override {}

    void open(const QString& path) override;
};

// The archived format of other platforms' exports, which this installation cannot read: opening
// always throws, telling an archive apart from a file of no known format.
class RmFormat : public Manager {
public:
    RmFormat() {}
    ~RmFormat() override {}

    void open(const QString& path) override;
};

// Opens `path` as the first format that reads it; throws the text "Unknown configuration format"
// when none does, after logging why the last one failed. A file that cannot be opened or read to
// its end throws (and logs) why instead.
QSharedPointer<Manager> loadConfiguration(const QString& path);

} // namespace ZUN::Configuration
