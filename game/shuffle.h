// The shuffle: a random walk of the empty cell that runs until the player stops it.
#pragma once

// Starts a new game and scrambles the board until a key, the right title-bar box or the Special
// menu's stop item ends the walk.
void RunShuffle();
