// PLACEHOLDERS until the course pages of the live view land: the track
// meets' course pages as one line of text. Weak, so that the real pages
// replace them when they are linked in.
#include "univ_meets/meets.h"

__attribute__((weak)) void course_info_track5000() { text_course_page(400, "トラック5000mです"); }
__attribute__((weak)) void course_info_track10000() { text_course_page(400, "トラック10000mです"); }
