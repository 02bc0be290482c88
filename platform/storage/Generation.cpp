/*
 * Turns a generation record into JSON and back, and compares two records member by member. Writing
 * and reading share the key constants below, and times pass through PlanValues in both directions.
 * The verifier is the one optional key, so a record without one stays without one over a round
 * trip.
 */
#include "platform/storage/Generation.h"

#include "platform/plan/PlanValues.h"

namespace ZUN::Info::Repository {

using Platform::PlanValues;

namespace {
const QString Id = QStringLiteral("ID");
const QString First = QStringLiteral("FirstRestorePoint");
const QString Last = QStringLiteral("LastRestorePoint");
const QString WarningCount = QStringLiteral("WarningCount");
const QString ErrorCount = QStringLiteral("ErrorCount");
const QString DeepSync = QStringLiteral("DeepSync");
const QString IsEncrypted = QStringLiteral("IsEncrypted");
const QString Hint = QStringLiteral("Hint");
const QString Verifier = QStringLiteral("PasswordVerifier");
} // namespace

QJsonObject Generation::toJson() const {
    QJsonObject object{
        {Id, m_id.toString()},
        {First, PlanValues::fromDateTime(m_firstRestorePoint)},
        {Last, PlanValues::fromDateTime(m_lastRestorePoint)},
        {WarningCount, m_warningCount},
        {ErrorCount, m_errorCount},
        {DeepSync, m_deepSync},
        {IsEncrypted, m_isEncrypted},
        {Hint, m_hint},
    };
    // PasswordVerifier::fromJson() never returns a null verifier, so writing a null one would turn
    // "none kept" into one that matches nothing.
    if (!m_passwordVerifier.isNull())
        object.insert(Verifier, m_passwordVerifier.toJson());
    return object;
}

Generation Generation::fromJson(const QJsonObject& object) {
    Generation generation;
    generation.m_id = QUuid(object.value(Id).toString());
    generation.m_firstRestorePoint = PlanValues::toDateTime(object.value(First).toString());
    generation.m_lastRestorePoint = PlanValues::toDateTime(object.value(Last).toString());
    // A number that is missing or of another JSON type reads as 0, so a record without "DeepSync"
    // means none.
    generation.m_warningCount = object.value(WarningCount).toInt();
    generation.m_errorCount = object.value(ErrorCount).toInt();
    generation.m_deepSync = object.value(DeepSync).toInt();
    generation.m_isEncrypted = object.value(IsEncrypted).toBool();
    generation.m_hint = object.value(Hint).toString();
    // The test is for the key, not its content: a value that is not an object still gives a
    // verifier that is not null and refuses every password.
    if (object.contains(Verifier))
        generation.m_passwordVerifier = PasswordVerifier::fromJson(object.value(Verifier).toObject());
    return generation;
}

// Verifiers compare by salt and key, so two derived separately from the same password make the
// generations differ.
bool Generation::operator==(const Generation& other) const {
    return m_id == other.m_id && PlanValues::sameDateTime(m_firstRestorePoint, other.m_firstRestorePoint) &&
           PlanValues::sameDateTime(m_lastRestorePoint, other.m_lastRestorePoint) &&
           m_warningCount == other.m_warningCount && m_errorCount == other.m_errorCount &&
           m_deepSync == other.m_deepSync && m_isEncrypted == other.m_isEncrypted && m_hint == other.m_hint &&
           m_passwordVerifier == other.m_passwordVerifier;
}

} // namespace ZUN::Info::Repository
