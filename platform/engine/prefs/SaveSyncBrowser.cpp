#include "platform/engine/prefs/SaveSync.h"

#include <emscripten.h>

namespace engine {

// The page's script (app/web/page.js) copies the save folder to IndexedDB, one copy at a time,
// another one after it when commits came meanwhile. Without the page (Node) there is nothing
// to copy to.
void SaveCommitted() {
    EM_ASM({
        if (typeof Module.dinoSaveCommitted === "function") {
            Module.dinoSaveCommitted();
        }
    });
}

}  // namespace engine
