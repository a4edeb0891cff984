// gen_stage_net: trains the stage-time network of the New-Year relay.
//
//   gen_stage_net --out FILE [--golden FILE] [--doc FILE]
//                 [--seed N] [--epochs N] [--worlds N] [--snapshots N] [--races N]
//
// With its defaults it writes the committed weights again, bit for bit
// (src/race_tools/stage_net_weights.inc: 9,473 values, %.17g, the game's
// layout) and prints the held-out error. --golden writes input/output pairs
// of the network for the tests, --doc the description in docs/stage_net.md.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gen_stage_net.h"

namespace {

// The committed run.
constexpr uint32_t kSeed = 20261212;
// With these defaults the data are 4 worlds × 3 snapshots × 50 races, so 600 relays. Changing any
// one of them changes the samples or the fit, and the written weights no longer match the
// committed file.
constexpr int kWorlds = 4, kSnapshots = 3, kRaces = 50;
constexpr int kEpochs = 80, kBatch = 64;
constexpr double kRate = 0.002;

// The reason and the usage go to standard error. Every bad command line ends main with the 64
// returned here.
int usage(const char* why) {
  if (why) std::fprintf(stderr, "gen_stage_net: %s\n", why);
  std::fprintf(stderr,
               "usage: gen_stage_net --out FILE [--golden FILE] [--doc FILE]\n"
               "                     [--seed N] [--epochs N] [--worlds N] [--snapshots N] [--races N]\n");
  return 64;
}

// Accepts only a whole base-10 number with nothing after it, inside lo..hi inclusive. Empty text,
// "12x" and overflow (errno set by strtol) are refused. v may be written even when false is
// returned, so main stores the value only on success.
bool parse(const char* text, long lo, long hi, long& v) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0' && v >= lo && v <= hi;
}

// Binary mode writes the bytes exactly as built, with no newline translation. A short write or a
// failing fclose (which flushes late data) both give false.
bool write_text(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// Formats one double with a single conversion. 64 bytes holds any %.17g output.
std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// One value per line, in the index order of w. %.17g gives enough digits for each double to read
// back to the same bits. In this layout input 3 of hidden unit 2 sits at 35 × 2 + 3 = 73.
std::string weights_text(const double* w) {
  std::string s =
      "// Stage-time network weights written by tools/gen_stage_net (docs/stage_net.md).\n"
      "// W1 (unit i, input k at 35 i + k), W2 at 8960, b1 at 9216, b2 at 9472.\n";
  for (int i = 0; i < STAGE_NET_SIZE; ++i) s += fmt("%.17g", w[i]) + ",\n";
  return s;
}

// Pairs of inputs and raw outputs: held-out samples and a few hand-made inputs
// (out-of-range one-hots among them).
std::string golden_text(const double* w, const std::vector<stage_sample>& held) {
  // Takes at most 16 held-out samples spread evenly. With 1,000 samples the step is 1000/16 + 1 =
  // 63, giving indices 0, 63, … 945, which is 16 samples. An empty held set adds none, and only
  // the hand-made inputs remain.
  std::vector<std::vector<double>> xs;
  for (size_t j = 0; j < held.size() && xs.size() < 16; j += held.size() / 16 + 1)
    xs.emplace_back(held[j].x, held[j].x + STAGE_NET_INPUTS);
  // All inputs start at 0.5, and the first twenty are then cleared.
  std::vector<double> plain(STAGE_NET_INPUTS, 0.5);
  for (int k = 0; k < 20; ++k) plain[k] = 0.0;
  xs.push_back(plain);  // no stage, weather or wind
  // The same vector again, with three of the first twenty inputs set to one, input 20 made
  // negative and input 21 set above one.
  plain[4] = plain[10] = plain[19] = 1.0;
  plain[20] = -1.25;
  plain[21] = 2.0;
  xs.push_back(plain);
  std::string s = "// Golden pairs of the stage-time network, written by tools/gen_stage_net.\n";
  for (const std::vector<double>& x : xs) {
    s += "{{";
    for (int k = 0; k < STAGE_NET_INPUTS; ++k) s += fmt("%.17g", x[static_cast<size_t>(k)]) + (k + 1 < STAGE_NET_INPUTS ? ", " : "");
    // This is the raw network output on the scaled time, not seconds. measure turns it back with
    // 3000 × y + 3000.
    s += "}, " + fmt("%.17g", stage_net_eval(w, x.data(), nullptr)) + "},\n";
  }
  return s;
}

// Only the counts, rate, batch, epochs, seed and errors come from the run. The rest of the page is
// fixed text, so it must be edited by hand when collect_samples or train_network change.
std::string doc_text(const data_options& d, const train_options& t, size_t train_n, size_t held_n,
                     const held_out_error& e) {
  std::string s;
  s += "# The stage-time network of the New-Year relay\n\n";
  s += "The New-Year relay predicts every runner's time on each of its ten stages with a\n"
       "small network (35 inputs, 256 rectified hidden units, one output; 9,473 values in\n"
       "`src/race_tools/stage_net_weights.inc`). The entry list's AI view, the AI stage\n"
       "assignment, the computer universities' AI placement and the pre-race AI forecast use it.\n\n";
  s += "## How the weights were made\n\n";
  s += "`tools/gen_stage_net` builds them from the game's own sources, headless, and nothing\n"
       "in them is written by hand:\n\n";
  s += "- Worlds: " + std::to_string(d.worlds) +
       " new games made through the MENU by the real program (easy start, the first\n"
       "  university and school), each aged by the season engine (training targets, growth, the\n"
       "  date with its weather, condition, injuries and fatigue) from 5 April to 5 January.\n";
  s += "- Races: " + std::to_string(d.races) + " New-Year relays at each of " + std::to_string(d.snapshots) +
       " points of that season, computed by the real\n"
       "  relay engine over the shipped course, with weather and wind drawn over 0..4, a random\n"
       "  field of 20 universities, each university's runners on a random stage order (so every\n"
       "  runner meets every stage), no player orders, and before each race a share of the\n"
       "  entrants given an injury (8 %), fatigue 40..100 (20 %) or condition 0..60 (20 %).\n";
  s += "- Samples: the 35 inputs from the runner's record before the race; target the stage time\n"
       "  the engine computed (`run_time` of the time-loss record). " +
       std::to_string(train_n + held_n) + " samples, " + std::to_string(held_n) + " (10 %) held out.\n";
  s += "- Fit: mean squared error on (t - 3000) / 3000, Adam (rate " + fmt("%g", t.rate) +
       " falling linearly to a tenth),\n  batches of " + std::to_string(t.batch) + ", " + std::to_string(t.epochs) +
       " epochs, one thread, no fused multiply-adds, seed " + std::to_string(d.seed) + ".\n\n";
  s += "The times belong to the shipped course (stages of 21 to 23 km); they are not meant to\n"
       "match any other course.\n\n";
  s += "The races were computed with the New-Year rules in place (the call sizes, the order\n"
       "outcomes and the start dash are drawn and the start pack runs as in the game), but no page asked\n"
       "for a decision: no university, the player's included, asks for the call or gives a\n"
       "first-half order, and a stage-1 runner dashes or not by his temper alone. Whenever the\n"
       "relay engine changes, the weights, the golden pairs of the tests and this page are made\n"
       "again with one command (about three minutes on one core, release build):\n\n";
  s += "```sh\nbuild/release/tools/gen_stage_net/gen_stage_net --out src/race_tools/stage_net_weights.inc \\\n"
       "    --golden tests/race_tools/stage_net_golden.inc --doc docs/stage_net.md\n```\n\n";
  s += "The retrain test (`ctest -L retrain`, not part of the default run) trains again with\n"
       "the committed defaults and compares the weights and golden pairs with the committed\n"
       "files byte for byte.\n\n";
  s += "## Held-out error\n\n| stage | samples | mean abs. error (s) | RMS error (s) |\n|---|---|---|---|\n";
  for (int k = 0; k < STAGE_NET_STAGES; ++k)
    s += "| " + std::to_string(k + 1) + " | " + std::to_string(e.count[k]) + " | " + fmt("%.1f", e.mae[k]) +
         " | " + fmt("%.1f", e.rmse[k]) + " |\n";
  s += "| all | " + std::to_string(e.count_all) + " | " + fmt("%.1f", e.mae_all) + " | " + fmt("%.1f", e.rmse_all) +
       " |\n\n";
  s += "Much of what is left is the race itself: packs, the first-half push and the draws of\n"
       "the engine vary a runner's time from race to race with the same inputs.\n";
  return s;
}

}  // namespace

// Options may come in any order. Each option with a value consumes the next argument.
int main(int argc, char** argv) {
  std::string out, golden, doc;
  // One seed feeds both the sample collection and the training. --seed sets both together.
  data_options d{kSeed, kWorlds, kSnapshots, kRaces};
  train_options t{kSeed, kEpochs, kBatch, kRate};
  // An option missing its value, or holding a value that parse refuses, falls through to usage
  // with exit 64.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    long n = 0;
    if (a == "--out" && v) out = v;
    else if (a == "--golden" && v) golden = v;
    else if (a == "--doc" && v) doc = v;
    else if (a == "--seed" && v && parse(v, 0, 4294967295L, n)) d.seed = t.seed = static_cast<uint32_t>(n);
    else if (a == "--epochs" && v && parse(v, 1, 100000, n)) t.epochs = static_cast<int>(n);
    else if (a == "--worlds" && v && parse(v, 1, 100, n)) d.worlds = static_cast<int>(n);
    else if (a == "--snapshots" && v && parse(v, 1, 27, n)) d.snapshots = static_cast<int>(n);
    else if (a == "--races" && v && parse(v, 1, 100000, n)) d.races = static_cast<int>(n);
    else return usage(("unknown or incomplete option " + a).c_str());
    // Skips the value just consumed. Every branch that returns normally takes a value.
    ++i;
  }
  if (out.empty()) return usage("--out is required");

  std::vector<stage_sample> all;
  // A failed game folder or new game gives exit 2; collect_samples has already printed why.
  if (!collect_samples(d, all)) return 2;
  // A fixed shuffle, then the last tenth is held out.
  split_rng g{0x5EEDull ^ d.seed};
  for (size_t j = all.size(); j > 1; --j) std::swap(all[j - 1], all[g.next() % j]);
  // Rounds down. For example, 12,345 samples give 1,234 held out and 11,111 for training.
  const size_t held_n = all.size() / 10;
  std::vector<stage_sample> train(all.begin(), all.end() - static_cast<long>(held_n));
  std::vector<stage_sample> held(all.end() - static_cast<long>(held_n), all.end());

  // Static, which keeps the 9,473 doubles off the stack.
  static double w[STAGE_NET_SIZE];
  train_network(t, train, w);
  // w != w catches NaN, and the ±1e300 bounds catch infinities. Any such value ends the run with
  // exit 3 before any file is written.
  for (int i = 0; i < STAGE_NET_SIZE; ++i)
    if (!(w[i] == w[i]) || w[i] > 1e300 || w[i] < -1e300) {
      std::fprintf(stderr, "gen_stage_net: the fit diverged\n");
      return 3;
    }
  // The error is measured before writing, because the doc page needs it.
  const held_out_error e = measure(w, held);
  // Files are written in order: weights, golden pairs, doc. If a later write fails, the earlier
  // files are already replaced.
  if (!write_text(out, weights_text(w))) {
    std::fprintf(stderr, "gen_stage_net: cannot write %s\n", out.c_str());
    return 2;
  }
  if (!golden.empty() && !write_text(golden, golden_text(w, held))) {
    std::fprintf(stderr, "gen_stage_net: cannot write %s\n", golden.c_str());
    return 2;
  }
  if (!doc.empty() && !write_text(doc, doc_text(d, t, train.size(), held.size(), e))) {
    std::fprintf(stderr, "gen_stage_net: cannot write %s\n", doc.c_str());
    return 2;
  }
  // The summary goes to standard output. All diagnostics go to standard error.
  std::printf("held-out error over %d samples: mean %.1f s, RMS %.1f s\n", e.count_all, e.mae_all, e.rmse_all);
  for (int k = 0; k < STAGE_NET_STAGES; ++k)
    std::printf("  stage %2d: %5d samples, mean %.1f s, RMS %.1f s\n", k + 1, e.count[k], e.mae[k], e.rmse[k]);
  return 0;
}
