#pragma once

namespace Platform {

// Qt looks for plugins in the folders of QCoreApplication::libraryPaths(). A process of this
// product needs none found there (the SQLite driver is loaded from its file), and what the folders
// held cost every run that made a network request: its first network access manager loaded the
// bearer plugins, whose ConnMan and NetworkManager engines open the system bus through a thread of
// Qt's D-Bus module (some twenty more libraries and about 7 ms), only to watch the machine's network
// state, which nothing here asks. A run that ended while that thread was still starting up left it
// behind (the sanitized build's leak check saw it, now and then, on a run cut short by a signal).
// Called right after the application object is made, before any network access manager.
void searchNoPluginFolders();

} // namespace Platform
