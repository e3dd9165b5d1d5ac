// "Run Game": the game started from the launcher, with what it reads
// written first.
#pragma once

// Writes the controller data file and the settings, then starts the game
// in the launcher's folder; a box tells the player when it does not start.
void run_game(void);
