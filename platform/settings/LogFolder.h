#pragma once

#include <QString>

namespace ZUN::LogFolder {

// The folder the programs and the service's workers write their log files to: the one the
// logging setting names, or the state folder's logs/ while it names none. A folder set there is
// used from the next run on.
QString path();
// The state folder's logs/, where the log files go when no folder is set or the set one cannot
// be used.
QString fallback();

} // namespace ZUN::LogFolder
