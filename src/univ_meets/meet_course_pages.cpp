// The course pages of the university meets: the one-line pages of the flat
// half marathon and the November qualifier, and the course tables of the two
// road races, of the loaded course and of the previous edition loaded (with
// their line under the header).
#include "frame/input.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "univ_meets/meets.h"
#include "world/world.h"

void course_info_half_meet() { text_course_page(400, "ハーフマラソン大会です。コースは平坦です。"); }
void course_info_yosen11() {
  text_course_page(200, "トラック10000mです。8人の合計タイムで競い、上位7チームが本選に出場できます。");
}

namespace {

const char* const kYosen01Line = "およそハーフマラソンの距離(21.1km)を走り、各チーム上位10名の合計タイムで競います(ハーフの記録として残ります)";
const char* const kHalf03Line = "学生ハーフマラソン大会です。およそハーフマラソンの距離(21.1km)を走ります(ハーフの記録として残ります)";

}  // namespace

void course_info_yosen01_draw() { course_table_draw(race_stage_count, course_rows, course_elevation, kYosen01Line); }
void course_info_half03_draw() { course_table_draw(race_stage_count, course_rows, course_elevation, kHalf03Line); }
void course_info_last_yosen01_draw() {
  course_table_draw(last_race_stage_count, last_course_rows, last_course_elevation, kYosen01Line);
}
void course_info_last_half03_draw() {
  course_table_draw(last_race_stage_count, last_course_rows, last_course_elevation, kHalf03Line);
}
void course_info_yosen01() {
  course_info_yosen01_draw();
  wait_back_button();
}
void course_info_half03() {
  course_info_half03_draw();
  wait_back_button();
}
void course_info_last_yosen01() {
  course_info_last_yosen01_draw();
  wait_back_button();
}
void course_info_last_half03() {
  course_info_last_half03_draw();
  wait_back_button();
}
