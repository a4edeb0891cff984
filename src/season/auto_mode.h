// Auto mode: the turn's training together (一緒に練習) and courting (熱烈勧誘)
// done for the player on the two runners he chose.
#pragma once

// Runs both duties of the turn when they are due. A window lost during one
// of their messages sets game_mode to 1.
void auto_mode_duties();
