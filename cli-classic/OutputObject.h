#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace Cli::Json {

// The JSON result of a classic run: commands fill the object, the error stream adds to the
// errors. Made on first use and written as one compact document, without a line end, when the
// process ends (also through the exit function of help and error screens), in JSON mode only.
// A run that never touched it prints no document.
class OutputObject {
public:
    static OutputObject* instance();

    QJsonObject& object() { return m_object; }
    QJsonArray& errors() { return m_errors; }
    void appendError(const QString& text) { m_errors.append(text); }

    // With errors, "Errors" holds them and "Result" becomes "Fail", whatever a command set there.
    QString toString();

    OutputObject(const OutputObject&) = delete;
    OutputObject& operator=(const OutputObject&) = delete;

private:
    OutputObject();
    ~OutputObject();

    QJsonObject m_object;
    QJsonArray m_errors;
};

} // namespace Cli::Json
