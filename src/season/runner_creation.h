// First values of a runner record: a new university runner, a new high-school
// runner, and the enrolment of a graduating high-school runner into a
// university place. None of them sets the runner's identity (running id,
// name, school, grade) except the enrolment, which takes the name.
#pragma once

#include <cstdint>

// The limit curve of aptitude b: trunc(0.0333 b b - 114.25 b + offset), b b exact.
int64_t limit_curve(int64_t b, double offset);

void senshu_univ_init(int univ_runner);
void senshu_koukou_init(int koukou_runner);
void senshu_univ_from_koukou(int univ_runner, int koukou_runner);
