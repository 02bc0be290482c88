/*
 * Adds the items, the target and the file handling flags of a file restore to what Restore already
 * stores. Writing and reading both run the base step first and then use the same element names, so
 * the two methods must change together.
 */
#include "platform/plan/RestoreFile.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
// These names are the stored format. Renaming one makes plans already saved look as if they lacked
// the field, and the read then takes its fallback.
const QString Item = QStringLiteral("Item");
const QString RestoreItems = QStringLiteral("RestoreItems");
const QString RestoreToOriginalLocation = QStringLiteral("RestoreToOriginalLocation");
const QString Destination = QStringLiteral("Destination");
const QString SkipExistingFiles = QStringLiteral("SkipExistingFiles");
const QString OnlyNewFiles = QStringLiteral("OnlyNewFiles");
const QString RestoreDeletedFiles = QStringLiteral("RestoreDeletedFiles");
} // namespace

RestoreFile::RestoreFile()
    : Restore(FileType, QStringLiteral("Restore plan")) {}

// Both numbers must match, since the type alone does not tell a restore plan from another plan for
// files.
bool RestoreFile::holdsKind(int type, int subtype) const {
    return type == FileType && subtype == RestoreSubType;
}

bool RestoreFile::equals(const Base& other) const {
    const auto* plan = dynamic_cast<const RestoreFile*>(&other);
    // The items are compared as a list, so the same paths in another order make the plans unequal.
    return plan && Restore::equals(other) && m_restoreItems == plan->m_restoreItems &&
           m_restoreToOriginalLocation == plan->m_restoreToOriginalLocation &&
           m_destination == plan->m_destination && m_skipExistingFiles == plan->m_skipExistingFiles &&
           m_onlyNewFiles == plan->m_onlyNewFiles && m_restoreDeletedFiles == plan->m_restoreDeletedFiles;
}

void RestoreFile::writeFields(Platform::PlanWriter& writer) const {
    Restore::writeFields(writer);
    writer.list(RestoreItems, Item, m_restoreItems);
    writer.flag(RestoreToOriginalLocation, m_restoreToOriginalLocation);
    writer.text(Destination, m_destination);
    writer.flag(SkipExistingFiles, m_skipExistingFiles);
    writer.flag(OnlyNewFiles, m_onlyNewFiles);
    writer.flag(RestoreDeletedFiles, m_restoreDeletedFiles);
}

void RestoreFile::readFields(const Platform::PlanXmlReader& reader) {
    Restore::readFields(reader);
    // A missing list keeps the items held now, as a missing destination does below.
    m_restoreItems = reader.list(RestoreItems, Item, m_restoreItems);
    // The four flags fall back to missingKey instead of the current value. Reading into an object
    // already in use therefore resets a flag the document lacks, while the items and the
    // destination stay.
    m_restoreToOriginalLocation =
        reader.flag(RestoreToOriginalLocation, Defaults::RestoreToOriginalLocation.missingKey);
    m_destination = reader.text(Destination, m_destination);
    m_skipExistingFiles = reader.flag(SkipExistingFiles, Defaults::SkipExistingFiles.missingKey);
    m_onlyNewFiles = reader.flag(OnlyNewFiles, Defaults::OnlyNewFiles.missingKey);
    m_restoreDeletedFiles = reader.flag(RestoreDeletedFiles, Defaults::RestoreDeletedFiles.missingKey);
}

} // namespace ZUN::Info::Plan
