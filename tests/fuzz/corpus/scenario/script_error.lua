-- A scenario that calls what a script may not reach ends as a script error.
os.execute("true")
