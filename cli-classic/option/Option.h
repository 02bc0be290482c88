#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>

class QTextStream;

namespace ParseCommand {

// The value options of the option command, by the key their value is kept under in the map that
// a setting's Set() gets.
namespace OptionKey {
enum : int {
    Email = 0,
    User = 1,
    Value = 2,
    Bandwidth = 3,
    // Present when -h was given: the setting shows its help instead of changing anything.
    Help = 4,
    ProxyType = 5,
    ProxyAddress = 6,
    ProxyPort = 7,
    ProxyUser = 8,
    ProxyPassword = 9,
    Http = 10,
    HttpPort = 11,
    Https = 12,
    HttpsPort = 13,
    Mode = 14,
    Rotation = 15,
    Path = 16,
    RetryCount = 17,
    RetryInterval = 18
};
} // namespace OptionKey

using OptionValues = QHash<int, QString>;

// One service setting that the option command reads with -get and changes with -set. A setting
// writes everything on the console, so that it is shown in JSON mode as well; a setting that
// refuses a value or cannot store it marks the run failed.
class Option {
    Q_DECLARE_TR_FUNCTIONS(Option)
public:
    Option(const QString& shortName, const QString& longName, const QString& description);
    virtual ~Option();
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;

    virtual void Get() = 0;
    virtual void Set(QHash<int, QString> values) = 0;

    QString shortName() const { return m_shortName; }
    QString longName() const { return m_longName; }
    QString description() const { return m_description; }

    // "Success", or "Can't save values" for a refused value or store.
    void outputResult(bool ok);

protected:
    static QTextStream& console();
    // Writes why the setting did not do what it was asked and marks the run failed.
    static void refuse(const QString& text);
    // A help request, or the value option the setting needs was not given.
    static bool wantsHelp(const OptionValues& values, int valueKey);

private:
    QString m_shortName;
    QString m_longName;
    QString m_description;
};

} // namespace ParseCommand
