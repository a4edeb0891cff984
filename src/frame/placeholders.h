// Stand-ins for routines of subsystems that are not in the game yet. Each one
// is named after the routine it stands for and keeps that routine's contract
// with the frame as far as the frame relies on it; the owning subsystem
// replaces the call with its own routine and deletes the stand-in.
#pragma once

// The records screen: a page with the top bar that leaves by its labels (and
// 進む / Enter).
void records_screen_placeholder();
