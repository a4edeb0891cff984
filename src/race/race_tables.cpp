// The race-wide tables of the race being computed: the time-loss records, the
// comparison records and the rank tables.
#include "race/race.h"

eikyou_rec eikyou_table[EIKYOU_RECORDS];
eikyou2_rec eikyou2_table[EIKYOU_RECORDS];
hikakukiroku_rec hikakukiroku;
int32_t rank_transition_table[RANK_TRANSITION_SIZE];
int32_t stage_rank_5000[RACE_KOUKOU_SLOTS][MAX_STAGES];
int32_t stage_rank_10000[RACE_KOUKOU_SLOTS][MAX_STAGES];
int32_t stage_rank_half[RACE_KOUKOU_SLOTS][MAX_STAGES];
