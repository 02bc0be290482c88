#pragma once

#include <QStringList>

// The folders below `top`, hidden ones too, as sorted paths from it: what a test compares to
// show that nothing was made where it does not belong.
QStringList foldersBelow(const QString& top);

// The permission bits (07777) of what `path` names, links followed; -1 when it is not there.
int modeOf(const QString& path);
