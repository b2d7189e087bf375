#pragma once

// Counts the writes the preference store makes to its files (the save and its journal, one
// count per write call) and can kill the process with SIGKILL on the spot, just before a
// chosen write reaches the file: the way to cut a save short at exactly every write of what
// the game does. For child processes of a test; the store itself knows nothing of it.
namespace engine::WriteTrap {

// Puts the counting layer under every store opened from now on in this process.
void Install();

// Starts counting afresh; the `write`-th write from now on kills the process before it is
// made (0: never).
void KillAt(int write);

// The writes since the last KillAt.
int Writes();

}  // namespace engine::WriteTrap
