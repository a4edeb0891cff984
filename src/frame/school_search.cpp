// The school-name search of the school lists: the search panel with its text
// field and the plain search for the first school whose name holds the text.
#include "frame/school_search.h"

#include "frame/input.h"
#include "kit/cp932.h"
#include "kit/kit.h"
#include "world/world_tables.h"

char search_text[NAME_LEN];

int koukou_search_prompt(bool from_last) {
  paint_rect(0, 600, 800, 767, color_panel(), 1);
  put_text(10, 660, "検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)", color_text(),
           font16);
  present_frame();
  char typed[NAME_LEN] = {};
  if (from_last) cp932_copy(typed, sizeof typed, search_text);
  const int r = prompt_text(10, 680, 12, typed, 1);
  if (r == -1) {
    game_mode = MODE_QUIT;
    return -1;
  }
  if (r != 1) return 0;
  cp932_copy(search_text, sizeof search_text, typed);
  return wait_enter_up() ? 1 : -1;
}

int koukou_name_search(const char* text) {
  if (text[0] == '\0') return -1;
  for (int s = 0; s < KOUKOU_COUNT; ++s)
    if (cp932_contains(koukou_table[s].name, NAME_LEN - 1, text)) return s;
  return -1;
}
