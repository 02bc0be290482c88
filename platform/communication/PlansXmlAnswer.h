#pragma once

#include "platform/communication/ServiceBackend.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace ZUN::Common::Communication {

// Every plan's XML by its braced, lower-case id, as a GetPlansXML answer holds it: the plan files
// a back end in the program's own process names (each read when its XML is asked for: a program
// reads one plan of thousands), or the JSON of an answer that came as JSON.
class PlansXmlAnswer : public Platform::AnswerRecord {
public:
    struct File {
        QString key;
        QString path;
    };

    PlansXmlAnswer() = default;
    explicit PlansXmlAnswer(const QJsonObject& plans);
    // The files in the order of their keys.
    explicit PlansXmlAnswer(QVector<File> files);

    bool contains(const QString& key) const;
    // The plan's XML as the JSON holds it: a text, up to a zero byte of its file; empty for a file
    // that cannot be read (gone since), or a JSON value that is no text.
    QString xml(const QString& key) const;

    QJsonObject toJson() const override;

    // The text of a plan file's bytes: UTF-8, up to the first zero byte.
    static QString textOf(const QByteArray& bytes);

private:
    // The file of the key; null when there is none.
    const File* fileOf(const QString& key) const;
    static QString read(const QString& path);

    QJsonObject m_plans;
    QVector<File> m_files;
    bool m_fromFiles = false;
};

} // namespace ZUN::Common::Communication
