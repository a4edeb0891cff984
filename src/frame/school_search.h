// The school-name search of the school lists (the new game's choice pages,
// the school and runner screens): one search text shared by every list.
#pragma once

#include "world/records.h"

// The last school-name search text of the school lists (12 bytes + NUL).
extern char search_text[NAME_LEN];
// The first school in id order whose name holds the text starting at a
// character boundary; -1 when none.
int koukou_name_search(const char* text);
// The school-name search panel at the bottom of the page, its field starting
// empty or with the last search text. 1: entered (search_text holds it and
// the Enter that ended it was let go); 0: cancelled; -1: the window went away
// (game_mode 1).
int koukou_search_prompt(bool from_last);
