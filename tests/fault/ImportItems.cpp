/*
 * Reads an import file into named items, then cuts a state snapshot into parts labelled by the
 * item that owns them. split starts with every entry as a part without an owner; the take methods
 * then move the pieces that belong to an item out into parts of their own and leave the remainder
 * under the entry's name. The item names and ids collected by read decide what is moved, so the
 * snapshots of one judgement must be split by the same object for their labels to line up.
 */
#include "ImportItems.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

const QString ImportItems::PlanOrder = QStringLiteral("service/state.json: planOrder");
const QString ImportItems::Notifications = QStringLiteral("service/notifications.jsonl");

namespace {

const QString Settings = QStringLiteral("config/defaultSettings.conf");
const QString Product = QStringLiteral("config/zunData.conf");
const QString Proxy = QStringLiteral("config/proxy.json");
const QString State = QStringLiteral("service/state.json");
const QString ProxyItem = QStringLiteral("the proxy settings");

// A plan as zun's plan list shows it: a numbered first line with its name, then indented lines.
const QRegularExpression PlanBlockStart(QStringLiteral("^\\d+\\. Name: '(.*)'$"));

// The judge builds the same item names from the output of a run, so a change of wording here or in
// the two functions below must be made in its refusalLines too.
QString settingItem(const QString& key) {
    return QStringLiteral("the setting %1").arg(key);
}

QString accountItem(const QString& name) {
    return QStringLiteral("the account %1").arg(name);
}

QString planItem(const QString& name) {
    return QStringLiteral("the plan %1").arg(name);
}

// The plan's own name in its XML: the first Name element, the plan's, comes before any other.
QString planName(const QString& xml) {
    static const QRegularExpression name(QStringLiteral("<Name>([^<]*)</Name>"));
    QString text = name.match(xml).captured(1);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand comes last, so that no text is unescaped twice: "&amp;lt;" becomes "&lt;",
    // where the other order would go on to "<".
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// A member's value as a part holds it: normalised values are text, bar truth values and null.
QByteArray valueText(const QJsonValue& value) {
    // Text is held without quotes, so a planOrder normalised to "12" gives the bytes 12, which the
    // judge reads as a number. Other values need the array around them to form a JSON document:
    // true becomes [true].
    if (value.isString())
        return value.toString().toUtf8();
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// The object is overwritten even on failure, with an empty one, so the return value must be
// checked before it is used. JSON that parses but holds an array counts as a failure.
bool readObject(const QByteArray& content, QJsonObject* object) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    *object = document.object();
    return error.error == QJsonParseError::NoError && document.isObject();
}

// The indented form puts each member on its own line, so a difference can point at one member.
QByteArray objectText(const QJsonObject& object) {
    return QJsonDocument(object).toJson();
}

} // namespace

ImportItems::ImportItems(const QString& importFile) {
    read(importFile);
}

void ImportItems::read(const QString& importFile) {
    QFile file(importFile);
    QJsonObject document;
    if (!file.open(QIODevice::ReadOnly) || !readObject(file.readAll(), &document)) {
        m_failure = QStringLiteral("The import file %1 does not read as a configuration").arg(importFile);
        return;
    }
    m_settings = document.value(QStringLiteral("settings")).toObject().keys();
    m_productSettings = document.value(QStringLiteral("product")).toObject().keys();
    // Both kinds of setting share one form of item name, because a refusal says only "The setting
    // X". The labels made in takeMembers still differ by their file.
    for (const QString& key : m_settings + m_productSettings)
        m_items.append(settingItem(key));
    // A missing proxy, one that is not an object and an empty one all read as no proxy item.
    m_hasProxy = !document.value(QStringLiteral("proxy")).toObject().isEmpty();
    if (m_hasProxy)
        m_items.append(ProxyItem);
    for (const QJsonValue& account : document.value(QStringLiteral("accounts")).toArray()) {
        // Trimmed here and again in takeAccounts, so that spaces around a name cannot keep an
        // account from its item.
        m_accounts.append(account.toObject().value(QStringLiteral("DisplayName")).toString().trimmed());
        m_items.append(accountItem(m_accounts.last()));
    }
    for (const QJsonValue& value : document.value(QStringLiteral("plans")).toArray()) {
        const QJsonObject plan = value.toObject();
        const QString item = planItem(planName(plan.value(QStringLiteral("XML")).toString()));
        // The id is kept as the file spells it, since its normalised form depends on the snapshot
        // being split.
        m_planIds.insert(item, plan.value(QStringLiteral("ID")).toString());
        m_items.append(item);
    }
}

ImportItems::Parts ImportItems::split(const StateSnapshot& state) const {
    Parts parts;
    for (const QString& name : state.names())
        parts.insert(name, Part{QString(), state.entry(name)});
    takeMembers(parts, Settings, m_settings);
    takeMembers(parts, Product, m_productSettings);
    if (m_hasProxy && parts.contains(Proxy))
        parts.insert(ProxyItem + QStringLiteral(": ") + Proxy, Part{ProxyItem, parts.take(Proxy).content});
    takeAccounts(parts);
    takePlans(parts, state);
    takePlanRecords(parts, state);
    takeListLines(parts);
    return parts;
}

// Each setting of `keys` is its member of the settings file `entry`.
void ImportItems::takeMembers(Parts& parts, const QString& entry, const QStringList& keys) const {
    QJsonObject object;
    if (!parts.contains(entry) || !readObject(parts.value(entry).content, &object))
        return;
    for (const QString& key : keys) {
        // Taking the member removes it from the object, so a difference in one setting shows in
        // that setting's part and not a second time in the rest of the file.
        if (object.contains(key))
            parts.insert(settingItem(key) + QStringLiteral(": ") + entry,
                         Part{settingItem(key), valueText(object.take(key))});
    }
    // Written back even when no key was found, so the remainder has the same layout in every state
    // that is compared.
    parts[entry].content = objectText(object);
}

// An account is the file that carries its display name, whatever its id.
void ImportItems::takeAccounts(Parts& parts) const {
    // The loop goes over a copy of the keys, because it inserts and takes parts as it runs.
    const QStringList names = parts.keys();
    for (const QString& name : names) {
        QJsonObject account;
        if (!name.startsWith(QLatin1String("accounts/")) || !name.endsWith(QLatin1String(".json")) ||
            !readObject(parts.value(name).content, &account))
            continue;
        const QString displayName = account.value(QStringLiteral("DisplayName")).toString().trimmed();
        if (m_accounts.contains(displayName))
            parts.insert(accountItem(displayName) + QStringLiteral(": ") + name,
                         Part{accountItem(displayName), parts.take(name).content});
    }
}

void ImportItems::takePlans(Parts& parts, const StateSnapshot& state) const {
    for (auto it = m_planIds.constBegin(); it != m_planIds.constEnd(); ++it) {
        // The snapshot names its entries through the same normalisation, so the id must pass
        // through it to be found: a known id is lowered in case and any other becomes {new}.
        const QString file =
            QStringLiteral("plans/") + QString::fromUtf8(state.normalised(it.value().toUtf8())) + ".zun";
        if (parts.contains(file))
            parts.insert(it.key() + QStringLiteral(": ") + file, Part{it.key(), parts.take(file).content});
    }
}

// A plan's record is its member of the state's plans; the highest place in their order is a
// part of its own, which moves with the new plans stored.
void ImportItems::takePlanRecords(Parts& parts, const StateSnapshot& state) const {
    QJsonObject object;
    if (!parts.contains(State) || !readObject(parts.value(State).content, &object))
        return;
    // This is a copy of the member, so the records taken from it leave the object only when it is
    // inserted again below.
    QJsonObject records = object.value(QStringLiteral("plans")).toObject();
    for (auto it = m_planIds.constBegin(); it != m_planIds.constEnd(); ++it) {
        const QString key = QString::fromUtf8(state.normalised(it.value().toUtf8()));
        // The label's wording is repeated in ImportJudge::expectedOrder, which looks records up by
        // it; the two must change together.
        if (records.contains(key))
            parts.insert(it.key() + QStringLiteral(": its record in ") + State,
                         Part{it.key(), objectText(records.take(key).toObject())});
    }
    object.insert(QStringLiteral("plans"), records);
    // Moved out whether or not the file holds plans, as the judge works out its value by a rule of
    // its own.
    if (object.contains(QStringLiteral("planOrder")))
        parts.insert(PlanOrder, Part{QString(), valueText(object.take(QStringLiteral("planOrder")))});
    parts[State].content = objectText(object);
}

// In the reading commands' answers, a plan is its block of zun's plan list (without its number,
// which follows the plans before it) and an account its line of the account list ("NAME : type").
void ImportItems::takeListLines(Parts& parts) const {
    const QStringList names = parts.keys();
    for (const QString& name : names) {
        // Only the answers of commands begin with "$ "; the parts made below begin with their
        // item's name and are not split again.
        if (!name.startsWith(QLatin1String("$ ")))
            continue;
        QByteArray rest;
        QString owner;
        for (const QByteArray& line : parts.value(name).content.split('\n')) {
            const QString text = QString::fromUtf8(line);
            const QRegularExpressionMatch block = PlanBlockStart.match(text);
            // The owner carries over to the indented lines that follow, which name no plan
            // themselves. After "2. Name: 'Docs'", each indented line goes to the plan Docs, until
            // a line without an indent sets the owner anew.
            if (block.hasMatch())
                owner =
                    m_planIds.contains(planItem(block.captured(1))) ? planItem(block.captured(1)) : QString();
            else if (!text.startsWith(QLatin1Char(' ')))
                owner = m_accounts.contains(text.section(QStringLiteral(" : "), 0, 0))
                            ? accountItem(text.section(QStringLiteral(" : "), 0, 0))
                            : QString();
            // Lines without an owner, such as the status line and plans that the import file does
            // not hold, stay in the answer's own part.
            if (owner.isEmpty()) {
                rest += line + '\n';
                continue;
            }
            Part& part = parts[owner + QStringLiteral(": its line in ") + name];
            part.item = owner;
            // Cut after the first dot, "3. Name: 'Docs'" and "2. Name: 'Docs'" both give " Name:
            // 'Docs'", so a refused plan earlier in the list does not make this one differ.
            part.content += (block.hasMatch() ? line.mid(line.indexOf('.') + 1) : line) + '\n';
        }
        parts[name].content = rest;
    }
}
