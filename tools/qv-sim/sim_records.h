// The records visit of qv-sim (--visit-records): before the quit, the records
// screen opened as a player would, every page of it recorded.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Queues the visit from a top-bar screen: 記録画面, every category of both
// sides, every grade filter, Up and Down on 歴代全優勝校, every stage record
// time (its top ten, then 戻る), the first current-best row (the runner
// screen, 年表表示, 戻る, back to the records), 監督実績 and 進む. Each step
// writes SHOTS/NNN_name.png and a JSON line of the page's texts to `out`.
// `then` runs (as a script call) when the visit is over, standing on the news
// screen.
void sim_script_visit_records(const std::string& shots, FILE* out, std::function<void()> then);
// The number of pages the last visit recorded.
int sim_records_pages_visited();

// One recorded step: SHOTS/NNN_name.png and a JSON line of the page's texts on `out`.
void sim_record_page(const std::string& shots, FILE* out, int step, const std::string& name);
