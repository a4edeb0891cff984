// PLACEHOLDERS until the course pages of the live view land: the track
// meets' course pages as one line of text, the road races' the relays'
// stand-in course page of the loaded course. Weak, so that the real pages
// replace them when they are linked in.
#include "univ_ekiden/relay.h"
#include "univ_meets/meets.h"

__attribute__((weak)) void course_info_track5000() { text_course_page(400, "トラック5000mです"); }
__attribute__((weak)) void course_info_track10000() { text_course_page(400, "トラック10000mです"); }
__attribute__((weak)) void course_info_half03() { course_info_ekiden(); }
