-- The first launch without an answer: the consent prompt stays up and the game waits for it,
-- with nothing stored for the answer yet.
expect(scene(), "Boot")
expect(visible("Boot/GDPR_Popup"), "the consent prompt is open")
expect(pref("npa"), nil)
wait(5)
expect(scene(), "Boot", "the game waits for the answer")
expect(visible("Boot/GDPR_Popup"))
