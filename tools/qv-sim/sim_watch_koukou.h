// The high-school relays of the watch mode (sim_watch.h): the stems
// yosenkoukou, tikutaikai, ekidenkoukou and ekidenima play the player's
// prefectural qualifier, his region's meet, the national meet or the spring
// meet of the watched year to the high-school live view, ending the live views
// met on the way and placing his runners on the relay's entry page.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "kit/headless.h"

bool koukou_watch_stem(const std::string& stem);
// The month of the meet (1..12); 0 for another stem.
int koukou_watch_month(const std::string& stem);
// Queues the way to the view and the key script (after the holiday prompt).
void koukou_watch_begin(const std::string& stem);

// ---- the steps of sim_watch.cpp the high-school stems use ----
// Settles, then one PNG and one JSON line named `name`.
void watch_shoot(const char* name);
// Answers the pages on the way until `arrived` holds, then runs `then`.
void watch_poll_until(std::function<bool(const kit_headless::Frame&)> arrived, std::function<void()> then);
// The view reached: its start, a while of play, the pause and one hour on.
void watch_start_play_pause_hour_on();
// The 3D steps of a relay view from 3d_follow to 3d_fixed_point_runners, the
// fixed point 5.0 km into the stage typed ("3\r").
void watch_3d_steps(const char* fixed_stage);
// The keys held together for one pass.
void watch_hold(std::initializer_list<int> keys);
// The course page, back to the view (a text of it), the event end and the quit.
void watch_course_page_and_end(const char* view_text);
// Gives up with the page's texts on standard error.
void watch_stuck(const char* what);
