/*
 * Answers two kinds of command, classic ones known by name and second-generation ones known by id,
 * through handlers kept in maps that the add methods fill. A request is written to the journal
 * with its secrets masked, then offered to the fault script, and reaches a handler only when the
 * script gives no final answer. A ServiceError thrown by a command's handler becomes an error
 * answer. Notifications are journalled and passed to their handler without asking the script.
 */
#include "platform/service/Service.h"

#include "definitions/CloudTypes.h"
#include "platform/communication/CommandTimeout.h"
#include "platform/core/JsonNumber.h"
#include "platform/defines/AppPath.h"
#include "platform/service/JsonLines.h"
#include "platform/service/PlanRuns.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cstdio>

namespace Platform {

namespace {

// The journal is for tests, but it lives in the state folder like everything else: a field that
// carries a secret is written as "****" unless it is already encrypted. Texts that carry XML, such
// as a plan in an edit request, have their secret elements masked the same way. A name is secret
// when the storage-type table calls it an account secret or when it reads like one, as the
// encryption password of a plan does.
bool isSecretName(const QString& name) {
    // The pattern is not anchored, so it also matches inside longer names such as
    // EncryptionPassword or accessToken.
    static const QRegularExpression secret(
        QStringLiteral(
            "pass|secret|token|credential|serviceaccount|apikey|privatekey|accountkey|applicationkey"),
        QRegularExpression::CaseInsensitiveOption);
    return KOR::Cloud::SecretFields.contains(name) || secret.match(name).hasMatch();
}

bool isClearSecret(const QString& text) {
    return !text.isEmpty() && !text.startsWith(QLatin1String("enc1:"));
}

QString maskXmlSecrets(const QString& text) {
    // Only an element whose content is plain text matches, with the closing tag tied to the
    // opening name by \1. A Plan element holding a Password element is passed over, and the
    // Password then matches by itself.
    static const QRegularExpression element(
        QStringLiteral("<([A-Za-z_][\\w.:-]*)(\\s[^<>]*)?>([^<]*)</\\1\\s*>"));
    QString masked;
    int copied = 0;
    QRegularExpressionMatchIterator it = element.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!isSecretName(match.captured(1)) || !isClearSecret(match.captured(3).trimmed()))
            continue;
        // For a Password element without attributes that opens the text and holds abc, the 10
        // characters of its opening tag are copied, abc is replaced and `copied` moves to 13; the
        // closing tag follows with the rest of the text.
        masked += text.midRef(copied, match.capturedStart(3) - copied);
        masked += QStringLiteral("****");
        copied = match.capturedEnd(3);
    }
    // A masked value stands after its opening tag, so its end is above 0, and 0 can only mean that
    // nothing was masked.
    return copied == 0 ? text : masked + text.midRef(copied);
}

QJsonValue maskSecrets(const QJsonValue& value, const QString& key = QString()) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // `object` is a copy, so the request itself reaches its handler unmasked.
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = maskSecrets(it.value(), it.key());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // Items are judged by the name of their array, so the strings in a list called tokens are
        // treated as tokens.
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = maskSecrets(*it, key);
        return array;
    }
    if (!value.isString())
        return value;
    // The name is tested before the XML case, so a secret that happens to contain an angle bracket
    // is masked as a whole.
    if (!key.isEmpty() && isSecretName(key) && isClearSecret(value.toString()))
        return QStringLiteral("****");
    if (value.toString().contains(QLatin1Char('<')))
        return maskXmlSecrets(value.toString());
    return value;
}

QJsonObject classicReply(const QString& name, const QJsonObject& data) {
    return QJsonObject{{QStringLiteral("command"), name},
                       {QStringLiteral("type"), QStringLiteral("reply")},
                       {QStringLiteral("status"), QStringLiteral("success")},
                       {QStringLiteral("data"), data}};
}

QJsonObject classicError(const QString& name, const QString& message) {
    return QJsonObject{{QStringLiteral("command"), name},
                       {QStringLiteral("type"), QStringLiteral("reply")},
                       {QStringLiteral("status"), QStringLiteral("error")},
                       {QStringLiteral("error_string"), message},
                       {QStringLiteral("data"), QJsonObject()}};
}

} // namespace

Service& Service::instance() {
    static Service service;
    return service;
}

Service::Service()
    : m_script(ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"))
    // Whoever reads the state next ends a run whose worker died, so no plan stays running for ever.
    , m_parts(ZUN::Defines::AppPath::to().service(), PlanRuns::endAbandoned) {
    // This runs while the static in instance() is still being initialised, so handlers must be
    // added through the reference passed here: calling instance() at this point would re-enter
    // that initialisation, which C++ leaves undefined.
    registerHandlers(*this);
}

void Service::addClassic(const QString& name, ClassicHandler handler) {
    m_classic.insert(name, std::move(handler));
}

// Goes with a handler from addClassic(), not in place of one: takesClassic(), classicAnswer() and
// queryRecord() look the name up there first, and a name registered only here is unknown to them.
void Service::addClassicRecord(const QString& name, ClassicRecordHandler handler) {
    m_classicRecords.insert(name, std::move(handler));
}

void Service::install() {
    ServiceBackend::install([]() -> ServiceBackend* { return &instance(); });
}

void Service::addSecondGeneration(const QUuid& id, SecondGenerationHandler handler) {
    m_secondGeneration.insert(id, std::move(handler));
}

void Service::addSecondGenerationRecord(const QUuid& id, RecordHandler handler) {
    m_records.insert(id, std::move(handler));
}

QJsonArray Service::notificationsOnConnect() {
    return m_script.switches().value(QStringLiteral("notifications")).toArray();
}

void Service::registerAgent(int agentType, const QJsonObject& info) {
    journal(QStringLiteral("agent"), QString::number(agentType), info);
}

// The order of the two tests matters, because takeNotRegistered() can use up a script step and
// must be asked only about a known name.
bool Service::takesClassic(const QString& name) {
    return m_classic.contains(name) && !takeNotRegistered(name);
}

bool Service::takesSecondGeneration(const QUuid& commandId) {
    return (m_secondGeneration.contains(commandId) || m_records.contains(commandId)) &&
           !takeNotRegistered(idText(commandId));
}

bool Service::takeNotRegistered(const QString& key) {
    // Peeking first leaves any other step in the script for fromScript() to take when the command
    // is run.
    if (!m_script.peek(key).value(QStringLiteral("notRegistered")).toBool())
        return false;
    m_script.take(key);
    return true;
}

// Turns the script's step for `key` into an outcome. `scripted` starts as true and is cleared when
// the step leaves the answer to the handler; classicAnswer() and secondGeneration() then go on
// filling the same outcome, which keeps the step's delay.
Outcome Service::fromScript(const QString& key, bool* scripted) {
    const QJsonObject step = m_script.take(key);
    Outcome outcome;
    *scripted = true;
    // A delay must lie within the command's time-out: a negative one would never answer.
    const QJsonValue delay = step.value(QStringLiteral("delay"));
    const std::optional<qint64> delayMs =
        JsonNumber::read(delay, 0, ZUN::Common::Communication::CommandTimeoutMs, QStringLiteral("delay"));
    // A missing or null delay means none. Any other value that could not be read within the range,
    // such as -5, makes the command fail without running its handler.
    if (!delay.isUndefined() && !delay.isNull() && !delayMs) {
        outcome.kind = Outcome::Error;
        outcome.message = QStringLiteral("The fault script's delay for %1 is refused: a delay is a number of "
                                         "milliseconds from 0 to %2")
                              .arg(key)
                              .arg(ZUN::Common::Communication::CommandTimeoutMs);
        std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
        std::fflush(stderr);
        return outcome;
    }
    outcome.delayMs = int(delayMs.value_or(0));
    if (step.value(QStringLiteral("error")).toBool()) {
        outcome.kind = Outcome::Error;
        outcome.message = step.value(QStringLiteral("message")).toString();
    } else if (step.value(QStringLiteral("timeout")).toBool()) {
        outcome.kind = Outcome::Timeout;
    } else if (step.value(QStringLiteral("malformed")).toBool()) {
        outcome.kind = Outcome::Malformed;
    } else if (step.value(QStringLiteral("wrongType")).toBool()) {
        outcome.kind = Outcome::WrongType;
    } else if (step.value(QStringLiteral("data")).isObject()) {
        // A classic reply of success with this data, in place of the handler's.
        outcome.reply = step.value(QStringLiteral("data")).toObject();
    } else if (step.contains(QStringLiteral("status"))) {
        // 2 stands for success, as in secondGeneration(), so such a step runs the handler after
        // all; any other status is a final answer.
        outcome.status = step.value(QStringLiteral("status")).toInt();
        outcome.message = step.value(QStringLiteral("message")).toString();
        *scripted = outcome.status != 2;
    } else {
        *scripted = false;
    }
    return outcome;
}

Outcome Service::classic(const QString& name, const QJsonObject& request) {
    return classicAnswer(name, request, false);
}

Outcome Service::classicRecord(const QString& name, const QJsonObject& request) {
    return classicAnswer(name, request, true);
}

Outcome Service::classicAnswer(const QString& name, const QJsonObject& request, bool record) {
    const QJsonObject params = request.value(QStringLiteral("params")).toObject();
    journal(QStringLiteral("classic"), name, params);
    bool scripted = false;
    Outcome outcome = fromScript(name, &scripted);
    if (scripted) {
        if (outcome.kind == Outcome::Reply)
            outcome.reply =
                outcome.status == 2 ? classicReply(name, outcome.reply) : classicError(name, outcome.message);
        return outcome;
    }
    const auto handler = m_classic.value(name);
    if (!handler) {
        outcome.reply = classicError(name, QStringLiteral("Unknown command ") + name);
        return outcome;
    }
    const auto recordHandler = record ? m_classicRecords.value(name) : ClassicRecordHandler();
    try {
        if (recordHandler) {
            outcome.answer = recordHandler(params);
            outcome.reply = classicReply(name, QJsonObject());
        } else {
            outcome.reply = classicReply(name, handler(params));
        }
    } catch (const ServiceError& refused) {
        // A classic error has room for the message only, so the refusal's status is dropped.
        // Exceptions of other types are not caught here.
        outcome.reply = classicError(name, refused.message);
    }
    return outcome;
}

Outcome Service::secondGeneration(const QUuid& id, const QJsonObject& fields) {
    journal(QStringLiteral("v2"), idText(id), fields);
    bool scripted = false;
    Outcome outcome = fromScript(idText(id), &scripted);
    if (scripted)
        return outcome;
    const SecondGenerationHandler handler = m_secondGeneration.value(id);
    const RecordHandler recordHandler = m_records.value(id);
    // Here either kind of handler is enough, and when both are registered the plain one is used.
    if (!handler && !recordHandler) {
        outcome.status = 3;
        outcome.message = QStringLiteral("Unknown command ") + idText(id);
        return outcome;
    }
    try {
        if (handler)
            outcome.reply = handler(fields);
        else
            outcome.record = recordHandler(fields);
        outcome.status = 2;
    } catch (const ServiceError& refused) {
        outcome.status = refused.status;
        outcome.message = refused.message;
    }
    return outcome;
}

// The null record makes queryRecord() use the plain handler, so success always fills `data`.
bool Service::query(const QString& scriptKey, const QString& name, const QJsonObject& params,
                    QJsonObject* data, QString* error) {
    return queryRecord(scriptKey, name, params, nullptr, data, error);
}

// `scriptKey` names the script step and the journal entry, `name` the handler. On success either
// `record` or `data` is filled, not both: a scripted reply goes to `data` even when a record was
// asked for, so a caller passing `record` has to look at both. `error` may be null.
bool Service::queryRecord(const QString& scriptKey, const QString& name, const QJsonObject& params,
                          QSharedPointer<const AnswerRecord>* record, QJsonObject* data, QString* error) {
    journal(QStringLiteral("sync"), scriptKey, params);
    bool scripted = false;
    const Outcome outcome = fromScript(scriptKey, &scripted);
    if (scripted && outcome.kind == Outcome::Reply && outcome.status == 2) {
        *data = outcome.reply;
        return true;
    }
    if (scripted) {
        if (error)
            *error = outcome.message;
        return false;
    }
    const auto handler = m_classic.value(name);
    if (!handler) {
        if (error)
            *error = QStringLiteral("Unknown command ") + name;
        return false;
    }
    const auto recordHandler = record ? m_classicRecords.value(name) : ClassicRecordHandler();
    try {
        if (recordHandler)
            *record = recordHandler(params);
        else
            *data = handler(params);
    } catch (const ServiceError& refused) {
        if (error)
            *error = refused.message;
        return false;
    }
    return true;
}

void Service::addNotification(const QUuid& type, NotificationHandler handler) {
    m_notifications.insert(type, std::move(handler));
}

void Service::receiveNotification(const QUuid& type, const QJsonObject& message) {
    journal(QStringLiteral("notification"), idText(type), message);
    // A type without a handler has been journalled by now and is otherwise ignored.
    const NotificationHandler handler = m_notifications.value(type);
    if (handler)
        handler(message);
}

// Masking happens here, so callers pass their fields as received; with the journal switched off
// nothing is masked or written.
void Service::journal(const QString& kind, const QString& name, const QJsonObject& fields) {
    if (!m_script.journalEnabled())
        return;
    appendJsonLines(QStringLiteral("journal.jsonl"),
                    {QJsonObject{{QStringLiteral("kind"), kind},
                                 {QStringLiteral("name"), name},
                                 {QStringLiteral("fields"), maskSecrets(fields)}}});
}

} // namespace Platform
