-- A scenario with a wrong expectation: its run fails, naming this file, the line and both
-- values.
expect(scene(), "Boot")
expect(pref("AppOpen"), 1)
expect(true, "never reached")
