#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace ZUN::CLI {

// A command's word and help message. Each listed command gives its own from one static helpLine():
// the command is made with it, and the group that holds the command pending lists it from there, so
// the listing without the command is the listing with it.
struct HelpLine {
    QString name;
    QString message;
};

// Base of every zunV2 command and command group: name and help line, an option parser, the common
// start of process() and the readers that print the standard rejection messages, the command line
// as it may be logged, and the two signals by which an asynchronous command reports its outcome.
class CommandBase : public QObject {
    Q_OBJECT
public:
    // What process() answers, as the application reads it. process() returns it as an int; the
    // application turns it into the exit status (ExitStatus.h).
    enum ProcessResult {
        // Done (also: help printed by execNoArgs or by a group for a help word). Status 0.
        ProcessDone = 0,
        // Help printed because there were no words (or a help word, for exec). Status 0.
        ProcessHelpShown = 1,
        // No such sub-command, or the options cannot be parsed; the application adds its
        // unknown-command line. Status 2.
        ProcessUnknownCommand = 2,
        // The command rejected its options or one of their values and said why. Status 2.
        ProcessInvalidOptions = 3,
        // Started (exec: parsed, go on); the command later emits exactly one of finished() or error().
        ProcessStarted = 4,
        // The command could not do its work (a request that could not be sent) and said why. Status 255.
        ProcessFailed = 5,
    };

    enum ShowSuccess { ShowSuccessYes = 0, ShowSuccessNo = 1 };
    Q_ENUM(ShowSuccess)

    static const QString Help;
    static const QString Edit;
    static const QString Account;
    static constexpr int maxCommandLength = 20;

    CommandBase(const QString& name, const QString& helpMessage, QObject* parent, bool viewItemsHelp);
    CommandBase(const HelpLine& line, QObject* parent, bool viewItemsHelp);

    QString name() const { return m_name; }
    QString helpMessage() const { return m_helpMessage; }
    QStringList logInfo() const { return m_logInfo; }

    virtual int process(const QStringList& arguments) = 0;
    // The command's line in a help listing: see listingLine().
    virtual QString help() const;
    // The line of a command (or of a group listed on one line) in a help listing: its name, padded
    // to maxCommandLength, and its help message; indented but for the top-level commands.
    static QString listingLine(const QString& name, const QString& helpMessage);
    virtual bool viewItemsHelp() const { return m_viewItemsHelp; }
    virtual QMap<QString, QSharedPointer<CommandBase>> subItems() const { return m_subItems; }

    // Prints the command's own help screen: its name, help text and the parser's option list.
    void helpMessageExt() const;

    bool isHelpKey(const QString& word) const { return m_helpKeys.contains(word); }

    // Every option name that any command registered through addOption (the plain word rule).
    static QStringList optionNames() { return s_optionNames; }
    // True when the value of the option may be written to the log in clear: the name is neither
    // one of SecretOptions nor registered as secret by a command made so far. The table speaks for
    // the commands this run does not make, so no command is made to learn it.
    static bool isLoggable(const QString& optionName);
    // What the registrations made so far declare of the name: some registration marked it loggable
    // and none marked it otherwise, whichever came first. With every command made, this is
    // isLoggable() for every name of optionNames() (a test keeps the two in step).
    static bool declaredLoggable(const QString& optionName);

    // Once the run is over (an outcome was reported or the user interrupted), code that comes
    // back from a nested event loop must not go on to dispatch or send anything.
    static bool runEnded() { return s_runEnded; }
    static void markRunEnded() { s_runEnded = true; }

signals:
    void finished(ZUN::CLI::CommandBase::ShowSuccess showSuccess = ShowSuccessYes);
    // The command could not do its work; the run ends with the failure status.
    void error(const QString& message);
    // The command refused its options once it could judge them (after a lookup or a query); the
    // run ends with the usage-error status, like a refusal that process() returns.
    void refused(const QString& message);

protected:
    int exec(const QStringList& arguments);
    int execNoArgs(const QStringList& arguments);
    bool initProcess(const QStringList& arguments);

    void addOption(const QCommandLineOption& option, bool loggable);
    // Adds the option to this command's parser alone: its names go into neither process-wide list,
    // so whether its value is logged in clear is up to the commands that register it.
    void addParserOption(const QCommandLineOption& option);
    void createLogInfo();
    // Appends the option word and its `mention`-th value (counted from 0), masked when not loggable.
    void addToLogInfo(const QString& optionName, int mention);
    void appendLogInfo(const QStringList& entries) { m_logInfo += entries; }

    bool setOptionalOption(const QCommandLineOption& option, QVariant& value);
    bool setMandatoryOption(const QCommandLineOption& option, QVariant& value);
    bool setSwitchModeOption(const QCommandLineOption& option, QVariant& value, bool mandatory);
    bool setSwitchModeOption(const QCommandLineOption& option, bool mandatory);
    bool checkIncompatibleParams(const QCommandLineOption& a, const QCommandLineOption& b);
    bool checkMandatoryParams(const QCommandLineOption& a, const QCommandLineOption& b);
    // The account commands' rule for a name-or-id pair: exactly one of the two, with their own
    // texts ("is mandatory" without a stop, "Parameter conflict: ...").
    bool checkExactlyOneOf(const QCommandLineOption& first, const QCommandLineOption& second);
    QStringList checkAllowValue(const QStringList& values, const QSet<QString>& allowed);

    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }
    QMap<QString, QSharedPointer<CommandBase>>& items() { return m_subItems; }

private:
    const QVector<QString> m_helpKeys;
    QString m_name;
    QString m_helpMessage;
    bool m_viewItemsHelp;
    QStringList m_logInfo;
    QCommandLineParser m_parser;
    QMap<QString, QSharedPointer<CommandBase>> m_subItems;
    // Names of this command's own options that take a value.
    QSet<QString> m_valueOptions;
    // Every name of this command's options, to the names of its option joined by ",".
    QHash<QString, QString> m_optionKeys;

    static QStringList s_optionNames;
    static QStringList s_optionsForLog;
    static QSet<QString> s_optionsNotForLog;
    static bool s_runEnded;
};

} // namespace ZUN::CLI
