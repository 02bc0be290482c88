#pragma once

namespace ZUN {

// The kind of package the product was installed from: 0 macOS, 1 Debian/Ubuntu (deb), 2 Red Hat 6,
// 3 Red Hat 7 or later (rpm); -1 when the system is none of these.
int systemVersion();

} // namespace ZUN
