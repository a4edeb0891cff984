// The high-school track meets: one family by distance, with the meets' own
// routine names as thin entry points.
#pragma once

#include <cstdint>

#include "season/event_routines.h"
#include "world/records.h"

struct koukou_track_desc {
  double distance;
  int32_t senshu_koukou_rec::*entry;  // entry flag of the meet
  double senshu_koukou_rec::*best;    // personal best of the distance
  int best_row;                       // its row of record_dates
  int zentai_month, zentai_day;       // the all-schools day (0: none)
  int32_t (senshu_koukou_rec::*zentai_place)[3];  // all-schools place and time by grade - 1
  double (senshu_koukou_rec::*zentai_time)[3];
  int fatigue;  // added to every entrant
  int track;    // KTRACK_*: the all-time top ten, the school's and the areas' record slot
  const char* log_zentai;  // runner log line on the all-schools day
  const char* log_meet;    // on a record meet
  const char* fame_path;
  const char* fame_fail;
  const char* head;  // coach log and chronicle title of the all-schools day
  const char* banner_zentai;
  const char* banner_meet;
  const char* title_zentai;
  const char* title_meet;
  void (*course)();  // the course page
};
extern const koukou_track_desc koukou_track_5000;
extern const koukou_track_desc koukou_track_1500;
extern const koukou_track_desc koukou_track_10000;

// The player's runners with a new personal best in the meet just run (-1: none).
extern int32_t meet_pb_ids[15];

bool koukou_track_all_schools_day(const koukou_track_desc& t);
// Times, national order (koukou_sort_ids), places, fatigue, bests and records.
void koukou_track_compute(const koukou_track_desc& t);
void koukou_track_entry(const koukou_track_desc& t);
void koukou_track_race(const koukou_track_desc& t);
void koukou_track_entry_draw(const koukou_track_desc& t);
void koukou_track_result_draw(const koukou_track_desc& t);

// The meets' routines for the turn processor: season/event_routines.h.
void koukou_5000m_entry_draw();
void koukou_1500m_entry_draw();
void koukou_10000m_entry_draw();
void koukou_5000m_result_draw();
void koukou_1500m_result_draw();
void koukou_10000m_result_draw();

// Course pages of the track distances: race_view/race_view.h.
