tap("Canvas/Play")
expect(pref("Clicks"), 1)
expect(text("Canvas/Play"), "PLAY")
