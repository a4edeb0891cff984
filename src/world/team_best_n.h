// The best-N team sums shared by the school standings, the school screen and
// the records screen: each team's sum of its N lowest runner times.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>

// Orders the runner ids 0..runners-1 in `ids` by key(id) ascending (stable:
// equal keys keep the lower id first), then walks them and adds each runner's
// key to the sum of his team (team(id), skipped when outside 0..teams-1) while
// the team has fewer than n. sums[] and taken[] (teams entries each) are
// cleared first. Returns nothing; ids stays in the sorted order.
template <class Sum, class KeyFn, class TeamFn>
void team_best_n_sums(int runners, int teams, int n, int32_t* ids, KeyFn key, TeamFn team, Sum* sums,
                      int32_t* taken) {
  std::iota(ids, ids + runners, 0);
  std::stable_sort(ids, ids + runners, [&key](int32_t a, int32_t b) { return key(a) < key(b); });
  std::fill(sums, sums + teams, Sum{});
  std::fill(taken, taken + teams, 0);
  for (int k = 0; k < runners; ++k) {
    const int32_t t = team(ids[k]);
    if (t < 0 || t >= teams || taken[t] >= n) continue;
    taken[t] += 1;
    sums[t] += static_cast<Sum>(key(ids[k]));
  }
}

// The team ids 0..teams-1 in `order`, stable-sorted by key(team) ascending
// (descending with `descending`): ties keep the lower id first.
template <class KeyFn>
void team_order(int teams, int32_t* order, KeyFn key, bool descending = false) {
  std::iota(order, order + teams, 0);
  if (descending)
    std::stable_sort(order, order + teams, [&key](int32_t a, int32_t b) { return key(a) > key(b); });
  else
    std::stable_sort(order, order + teams, [&key](int32_t a, int32_t b) { return key(a) < key(b); });
}
