#pragma once

#include <QString>

namespace Platform {

// A rename reaches the disk only with the folder that holds the new name: until the folder is
// synced, a power cut may keep the old name, or keep the second of two renames of one change and
// lose the first. Every write that completes a change by a rename syncs the folder after it.
//
// The rename has happened by then: every later reader sees the new content, so the change is made
// whatever the sync answers. A failed sync is therefore no failure of the write (reporting one
// would say that nothing changed); it is written to the log with its reason.
namespace FolderSync {

// Syncs `folder` itself (open O_DIRECTORY, fsync); false with the reason when it cannot.
bool sync(const QString& folder, QString* error = nullptr);
// Syncs the folder that holds `path`, after a rename put `path` in place or an unlink removed it;
// a failure is logged.
void afterNameChange(const QString& path);

} // namespace FolderSync

} // namespace Platform
