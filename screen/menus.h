// The two pull-down menus that hang from the emblem.
#pragma once

// Opened from the main loop by a press on the emblem: "ソート" asks for a shuffle through
// shuffleRequest, "終  了" ends the program. Leaves cursorCol at 5.
void FileMenu();
// Opened from the shuffle by a press on the emblem: sets the shuffle's speed, or asks it to stop
// through shuffleRequest. Leaves cursorCol at 8.
void SpecialMenu();
