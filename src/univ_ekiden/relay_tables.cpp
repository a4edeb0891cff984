// The relay descriptors, the race tables of the university relays and the
// stage-entry accessors.
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay.h"

namespace {
void newyear_stage_first_row(int k) {
  if (k >= 1) ekiden01_stage_start_order(k);
}
const univ_relay_steps newyear_steps = {ekiden01_prerace,      newyear_stage_first_row, ekiden01_order_effects,
                                        ekiden01_start_pack,   ekiden01_order_fired,    ekiden01_stopped};
}  // namespace

const univ_relay_desc relay_ekiden10 = {
    "ekiden10", URACE_EKIDEN10, 10, 10, 6, 60, &univ_rec::in_ekiden10, NO_RACE_TIME_F, 7.0, 25, 0, 0, 0,
    "data/meisei/ekiden10.txt", "ekiden10.txtの読み込みに失敗", "大学 10月駅伝  (%s %s)",
    "10月駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位", "%d年10月駅伝", "大学　10月駅伝",
    "/hyoukousa/ekiden10/%02d.txtの読み込みに失敗", 435};

const univ_relay_desc relay_ekiden11 = {
    "ekiden11", URACE_EKIDEN11, 11, 15, 8, 120, &univ_rec::in_ekiden11, NO_RACE_TIME_F, 7.0, 25, 8, 0, 0,
    "data/meisei/ekiden11.txt", "ekiden11.txtの読み込みに失敗", "大学 11月駅伝  (%s %s)",
    "11月駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位", "%d年11月駅伝", "大学　11月駅伝",
    "/hyoukousa/ekiden11/%02d.txtの読み込みに失敗", 435};

const univ_relay_desc relay_ekiden01 = {
    "ekiden01", URACE_EKIDEN01, 1, 20, 10, 200, &univ_rec::in_ekiden01, NOT_RUNNING_KEY, 3.5, 35, 10, 1, 1,
    "data/meisei/ekiden01.txt", "ekiden01.txtの読み込みに失敗", "大学 正月駅伝  (%s %s)",
    "正月駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位", "%d年正月駅伝", "大学　正月駅伝",
    "/hyoukousa/ekiden01/%02d.txtの読み込みに失敗", 400, &newyear_steps};

eikyou_rec eikyou_table[EIKYOU_RECORDS];
eikyou2_rec eikyou2_table[EIKYOU_RECORDS];
hikakukiroku_rec hikakukiroku;
int32_t rank_transition_table[RANK_TRANSITION_SIZE];
int32_t stage_rank_5000[RACE_KOUKOU_SLOTS][MAX_STAGES];
int32_t stage_rank_10000[RACE_KOUKOU_SLOTS][MAX_STAGES];
int32_t stage_rank_half[RACE_KOUKOU_SLOTS][MAX_STAGES];
int32_t target_place_in_race[UNIV_COUNT];

// The New-Year list's AI view and its sort.
int32_t ai_view = 0;
int32_t ai_sort_active = 0;
int32_t ai_sort_column = 0;

namespace {
bool grade_ok(const senshu_univ_rec& r) { return r.grade >= 1 && r.grade <= 4; }
}  // namespace

int32_t relay_entry(const senshu_univ_rec& r, int kind) {
  if (!grade_ok(r)) return NOT_RUN;
  return r.race_history[kind].stage_or_entry[r.grade - 1];
}

void relay_set_entry(senshu_univ_rec& r, int kind, int32_t stage) {
  if (!grade_ok(r)) return;
  r.race_history[kind].stage_or_entry[r.grade - 1] = stage;
}

double* relay_time_slot(senshu_univ_rec& r, int kind) {
  return grade_ok(r) ? &r.race_history[kind].time[r.grade - 1] : nullptr;
}

int32_t* relay_place_slot(senshu_univ_rec& r, int kind) {
  return grade_ok(r) ? &r.race_history[kind].place[r.grade - 1] : nullptr;
}
