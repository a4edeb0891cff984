// History files of the university relays: internal interface of the race routine.
#pragma once

#include <vector>

#include "univ_ekiden/relay.h"


bool write_eikyou_files(const univ_relay_desc& d);
bool append_rekidaiyuushou(const univ_relay_desc& d);

void hikakukiroku_restore(const univ_relay_desc& d);

