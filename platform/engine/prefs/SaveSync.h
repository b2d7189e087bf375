#pragma once

namespace engine {

// Told after every transaction the store committed. On a desktop the commit is on disk when
// SQLite returns, so nothing is left to do (SaveSync.cpp); in a browser the save lives in
// memory over IndexedDB, and the commit is copied there at once (SaveSyncBrowser.cpp), so a
// tab closed after a change was acknowledged has it at the next visit.
void SaveCommitted();

}  // namespace engine
