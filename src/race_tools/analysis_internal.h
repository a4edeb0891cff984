// What the analysis tables and the graphs share inside race_tools.
#pragma once

#include <cstdint>

#include "race_view/race_view.h"
#include "world/records.h"

struct univ_relay_desc;

// The relay of a univ_race_code (1, 10, 11); nullptr for any other code.
const univ_relay_desc* analysis_univ_relay(int univ_race_code);
// The view source of a university relay: the live race (edition 0) or the
// previous edition loaded (1), and the runner records its slots index.
relay_view_source analysis_univ_source(const univ_relay_desc& d, int edition, const senshu_univ_rec** runners);

// A name field (13 bytes, maybe without NUL) as text, cut at a character boundary.
void analysis_name_text(const char* field, char (&out)[NAME_LEN]);
