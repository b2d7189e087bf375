// Joined to the game's JavaScript (--pre-js): the page's side of the game. It gives the game
// its canvas, keeps the save folder (/save) on the browser's IndexedDB, copying it there after
// every commit the store makes, and tells index.html how the loading goes.
var Module = typeof Module !== "undefined" ? Module : {};
if (typeof document !== "undefined") {
    Module.canvas = document.getElementById("canvas");
    Module.dinoSyncs = 0;  // copies to IndexedDB finished, for the page's tests
    Module.dinoStorage = "indexeddb";
    Module.setStatus = function (text) {
        if (window.dinoLoading) window.dinoLoading(text);
    };
    Module.preRun = (Module.preRun || []).concat([function () {
        FS.mkdir("/save");
        // A browser that refuses storage (a private window, storage blocked for the site, a
        // full or forbidden store): one line, and the game plays from memory, keeping nothing.
        function refused(error) {
            console.warn("Saves: the browser refused its storage (" + error +
                         "); this visit keeps its progress in memory only");
            Module.dinoStorage = "memory";
            try { FS.unmount("/save"); } catch (ignored) {}
        }
        try {
            FS.mount(IDBFS, {}, "/save");
        } catch (error) {
            refused(error);
            return;
        }
        addRunDependency("save");
        FS.syncfs(true, function (error) {
            if (error) refused(error);
            removeRunDependency("save");
        });
    }]);
    var syncing = false;
    var again = false;
    Module.dinoSaveCommitted = function () {
        if (Module.dinoStorage !== "indexeddb") return;
        if (syncing) {
            again = true;  // one more copy when this one ends: it holds the latest commit
            return;
        }
        syncing = true;
        FS.syncfs(false, function (error) {
            syncing = false;
            if (error) {
                console.warn("Saves: the copy to the browser's storage failed (" + error + ")");
            } else {
                Module.dinoSyncs++;
            }
            if (again) {
                again = false;
                Module.dinoSaveCommitted();
            }
        });
    };
}
