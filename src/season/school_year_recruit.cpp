// PLACEHOLDERS for the two recruiting events of the turnover: they end at
// once, leaving the lottery's allotment as it is (as on the holiday).
#include "season/school_year.h"

bool univ_recruit_event() { return true; }
bool koukou_recruit_event() { return true; }
