/*
 * Drives the records screen as a chain of planned steps. sim_script_visit_records resets the
 * shared state and builds the whole plan, and nothing runs until its final call(next_step). Each
 * planned entry performs the player's input and waits kSettlePumps pumps. A script call then
 * records the page and starts the next entry. After the last entry `then` runs, and
 * sim_record_page writes each page's picture and JSON line.
 */
#include "sim_records.h"

#include <sys/stat.h>

#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "records/records_screen.h"
#include "sim_json.h"

using namespace kit_headless;

namespace {

constexpr int kSettlePumps = 400;  // past the 200 ms pause after a handled click

// State shared by every step of one visit, replaced as a whole at each start: `plan` is the queued
// steps, `at` the next one to run and `pages` the count of recorded pages.
struct visit_state {
  std::string shots;
  FILE* out = nullptr;
  std::vector<std::function<void()>> plan;
  size_t at = 0;
  int pages = 0;
  std::function<void()> then;
} visit;

// `at` is advanced before the step runs, so the next_step that the step queues takes the following
// entry.
void next_step() {
  if (visit.at < visit.plan.size()) {
    visit.plan[visit.at++]();
    return;
  }
  visit.plan.clear();
  visit.then();
}

// Pre-increment numbers pictures from 1, so the first recorded step is 001_<name>.png.
void shoot(const std::string& name) { sim_record_page(visit.shots, visit.out, ++visit.pages, name); }

// A step: `act` queues the player's input; the page it leads to is recorded.
void step(const std::string& name, std::function<void()> act) {
  // The settle wait is queued before the call, so the page is recorded only after the 400 pumps
  // have passed.
  visit.plan.push_back([name, act] {
    act();
    wait_pumps(kSettlePumps);
    call([name] {
      shoot(name);
      next_step();
    });
  });
}

// A step that records nothing (closing a sub-page).
void quiet(std::function<void()> act) {
  visit.plan.push_back([act] {
    act();
    wait_pumps(kSettlePumps);
    call(next_step);
  });
}

void click_at(int x, int y) { click(x, y); }

// The stage counts of the relay record pages: (side, category) -> stages.
int relay_stages(int side, int category) {
  // For example, side 0 category 11 gives 7 stages, side 1 category 13 gives 10, and any other
  // pair gives 0, which adds no stage steps.
  if (side == 0) return category == 11 ? 7 : category == 12 ? 6 : 0;
  return category == 11 ? 6 : category == 12 ? 8 : category == 13 ? 10 : 0;
}

// Side 0 clicks x 300 and side 1 clicks x 340. Category rows lie 20 pixels apart (category 3 at y
// 125), and categories without a label are skipped. A grade filter g sits at x 410+60g, so side 1
// runs 4..0 (grade 4 at x 650). Each relay stage costs two recorded steps: its row at y 145+30j,
// then 戻る at (10,24).
void plan_side(int side) {
  const std::string s = side == 0 ? "koukou" : "univ";
  step(s, [side] { click_at(side == 0 ? 300 : 340, 35); });
  for (int c = 0; c < RECORDS_CATEGORIES; ++c) {
    if (!records_category_label(side, c)) continue;
    const std::string name = s + "_" + std::to_string(c);
    step(name, [c] { click_at(5, 60 + 20 * c + 5); });
    if (c >= 3 && c <= 5) {
      for (int g = (side == 0 ? 3 : 4); g >= 0; --g)
        step(name + "_grade" + std::to_string(g), [g] { click_at(410 + 60 * g, 35); });
    }
    if (c == 21) {
      step(name + "_down", [] { key(DIK_DOWN); });
      step(name + "_up", [] { key(DIK_UP); });
    }
    for (int j = 0; j < relay_stages(side, c); ++j) {
      step(name + "_stage" + std::to_string(j + 1), [j] { click_at(260, 140 + 30 * j + 5); });
      step(name + "_back", [] { click_at(10, 24); });
    }
  }
}

// 監督実績: its viewer, or the message when there is no career yet.
void plan_coach_career() {
  // The viewer, or the no-data message, is recorded; the quiet step then clears it with Space or
  // the close click at (20,15).
  step("coach_career", [] { click_at(740, 5); });
  quiet([] {
    if (page().has("データが見つかりません。Hit Any Key")) key(DIK_SPACE);
    else click_at(20, 15);
  });
}

}  // namespace

// With step 7 and name "koukou", the file is 007_koukou.png; the 96-byte buffer truncates long
// names. The "png" field is empty when save_png failed, and the stream is flushed after each line.
void sim_record_page(const std::string& shots, FILE* out, int step, const std::string& name) {
  char file[96];
  std::snprintf(file, sizeof file, "%03d_%s.png", step, name.c_str());
  const std::string path = shots + "/" + file;
  const bool saved = save_png(path.c_str());
  const Frame f = page();
  std::string line = "{\"step\":" + std::to_string(step) + ",\"name\":\"" + sim_json_escape(name) +
                     "\",\"png\":\"" + sim_json_escape(saved ? path : "") + "\",\"texts\":[";
  for (size_t i = 0; i < f.texts.size(); ++i) {
    if (i) line += ",";
    line += "{\"x\":" + std::to_string(f.texts[i].x) + ",\"y\":" + std::to_string(f.texts[i].y) + ",\"text\":\"" +
            sim_json_escape(f.texts[i].utf8()) + "\"}";
  }
  line += "]}\n";
  std::fputs(line.c_str(), out);
  std::fflush(out);
}

int sim_records_pages_visited() { return visit.pages; }

// mkdir's result is ignored, so an existing folder is reused.
void sim_script_visit_records(const std::string& shots, FILE* out, std::function<void()> then) {
  ::mkdir(shots.c_str(), 0777);
  visit = visit_state{};
  visit.shots = shots;
  visit.out = out;
  visit.then = std::move(then);
  // The records button at (300,5) is clicked only once the news screen's 進む text is shown.
  step("records", [] {
    wait_text("進む(ENTER)＞＞");
    click_at(300, 5);
  });
  plan_side(0);
  plan_side(1);
  // The first row of 現役best5千: the runner screen, his chronology, back.
  step("univ_3_again", [] { click_at(5, 60 + 20 * 3 + 5); });
  step("runner_screen", [] { click_at(360, 105); });
  step("runner_chronology", [] { click_text("年表表示"); });
  quiet([] {
    if (page().has("データが見つかりません。Hit Any Key")) key(DIK_SPACE);
    else click_at(20, 15);
  });
  // Reopens the records screen after the runner pages, so the coach-career button is reached from
  // there.
  step("records_again", [] { click_at(300, 5); });
  plan_coach_career();
  // 進む at (900,5) ends the visit, and `then` runs after this page is recorded.
  step("next", [] { click_at(900, 5); });
  call(next_step);
}
