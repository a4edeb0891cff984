// A plain fit of the stage-time network: mean squared error on the scaled
// time (t - 3000) / 3000, Adam with mini-batches, one thread, a fixed order of
// every sum, so the same samples and seed give the same bits on every build.
#include <cmath>
#include <cstring>
#include <vector>

#include "gen_stage_net.h"

namespace {

// Short names for the input and hidden counts, used in the index arithmetic below.
constexpr int NI = STAGE_NET_INPUTS, NH = STAGE_NET_HIDDEN;

// Holds per-parameter first and second moment estimates. b1t and b2t hold the running powers 0.9^t
// and 0.999^t for bias correction.
struct adam {
  std::vector<double> m, v;
  double b1t = 1.0, b2t = 1.0;
  explicit adam(size_t n) : m(n, 0.0), v(n, 0.0) {}
  // One step over parameters p with gradients g (both in the same layout).
  void step(double* p, const double* g, size_t n, double rate) {
    // The powers are advanced before use. On the first step c1 = 0.1 and c2 = 0.001, so m/c1 = g
    // and v/c2 = g², and each parameter moves by about rate × sign(g).
    b1t *= 0.9;
    b2t *= 0.999;
    const double c1 = 1.0 - b1t, c2 = 1.0 - b2t;
    for (size_t i = 0; i < n; ++i) {
      m[i] = 0.9 * m[i] + 0.1 * g[i];
      v[i] = 0.999 * v[i] + 0.001 * g[i] * g[i];
      // The 1e-8 keeps the division finite when a gradient and its history are zero.
      p[i] -= rate * (m[i] / c1) / (std::sqrt(v[i] / c2) + 1e-8);
    }
  }
};

}  // namespace

// W1 is stored input-major here, so the inner loops run over contiguous hidden units and a zero
// input skips a whole row. At the end the weights are transposed into the game's layout.
void train_network(const train_options& opt, const std::vector<stage_sample>& train, double* weights) {
  // Parameters in a training layout: W1 by input (k, then unit), W2, b1, b2.
  const size_t P = static_cast<size_t>(STAGE_NET_SIZE);
  std::vector<double> p(P, 0.0), grad(P, 0.0);
  double* w1 = p.data();              // [k][i]
  double* w2 = p.data() + NI * NH;    // [i]
  double* b1 = w2 + NH;               // [i]
  double* b2 = b1 + NH;               // [0]
  split_rng g{0xC0FFEEull + opt.seed};
  // Uniform initial weights within half of ±sqrt(6 / fan-in). For 35 inputs that is about ±0.207.
  const double a1 = std::sqrt(6.0 / NI), a2 = std::sqrt(6.0 / NH);
  for (int i = 0; i < NH; ++i)
    for (int k = 0; k < NI; ++k) w1[k * NH + i] = (2.0 * g.unit() - 1.0) * a1 * 0.5;
  for (int i = 0; i < NH; ++i) w2[i] = (2.0 * g.unit() - 1.0) * a2 * 0.5;
  for (int i = 0; i < NH; ++i) b1[i] = 0.01;
  // b2 starts at the mean scaled target, so the first outputs sit at the average time. An empty
  // training set leaves it at 0.
  double mean = 0.0;
  for (const stage_sample& s : train) mean += (s.seconds - 3000.0) / 3000.0;
  *b2 = train.empty() ? 0.0 : mean / static_cast<double>(train.size());

  adam opt_state(P);
  std::vector<int> idx(train.size());
  for (size_t j = 0; j < idx.size(); ++j) idx[j] = static_cast<int>(j);
  double h[NH], dh[NH];
  // One step per batch, rounding up. For example, 10,000 samples in batches of 64 give 157 steps
  // per epoch.
  const long long steps_total = static_cast<long long>(opt.epochs) *
                                ((static_cast<long long>(train.size()) + opt.batch - 1) / opt.batch);
  long long step = 0;
  for (int e = 0; e < opt.epochs; ++e) {
    for (size_t j = idx.size(); j > 1; --j) std::swap(idx[j - 1], idx[g.next() % j]);
    for (size_t start = 0; start < idx.size(); start += static_cast<size_t>(opt.batch)) {
      const size_t end = std::min(idx.size(), start + static_cast<size_t>(opt.batch));
      std::fill(grad.begin(), grad.end(), 0.0);
      double* g1 = grad.data();
      double* g2 = g1 + NI * NH;
      double* gb1 = g2 + NH;
      double* gb2 = gb1 + NH;
      // This is the derivative of the batch mean of squared errors. The last batch of an epoch may
      // be smaller, and it is scaled by its own size.
      const double scale = 2.0 / static_cast<double>(end - start);
      for (size_t q = start; q < end; ++q) {
        const stage_sample& s = train[static_cast<size_t>(idx[q])];
        for (int i = 0; i < NH; ++i) h[i] = 0.0;
        for (int k = 0; k < NI; ++k) {
          const double xk = s.x[k];
          // Skipping zero inputs leaves each sum unchanged. The loop order stays fixed, so the
          // bits stay the same.
          if (xk == 0.0) continue;
          const double* row = w1 + k * NH;
          for (int i = 0; i < NH; ++i) h[i] += row[i] * xk;
        }
        double y = 0.0;
        for (int i = 0; i < NH; ++i) {
          const double a = h[i] + b1[i];
          // h now holds the activations. A unit with h = 0 passes no gradient back (dh below).
          h[i] = a > 0.0 ? a : 0.0;
          y += w2[i] * h[i];
        }
        y += *b2;
        const double dy = scale * (y - (s.seconds - 3000.0) / 3000.0);
        *gb2 += dy;
        for (int i = 0; i < NH; ++i) {
          g2[i] += dy * h[i];
          dh[i] = h[i] > 0.0 ? dy * w2[i] : 0.0;
          gb1[i] += dh[i];
        }
        for (int k = 0; k < NI; ++k) {
          const double xk = s.x[k];
          if (xk == 0.0) continue;
          double* grow = g1 + k * NH;
          for (int i = 0; i < NH; ++i) grow[i] += dh[i] * xk;
        }
      }
      // The rate falls linearly to a tenth over the run.
      const double rate = opt.rate * (1.0 - 0.9 * static_cast<double>(step) / static_cast<double>(steps_total));
      opt_state.step(p.data(), grad.data(), P, rate);
      ++step;
    }
  }
  // Back to the game's layout: unit i, input k at NI × i + k.
  for (int i = 0; i < NH; ++i)
    for (int k = 0; k < NI; ++k) weights[NI * i + k] = w1[k * NH + i];
  for (int i = 0; i < NH; ++i) weights[STAGE_NET_W2 + i] = w2[i];
  for (int i = 0; i < NH; ++i) weights[STAGE_NET_B1 + i] = b1[i];
  weights[STAGE_NET_B2] = *b2;
}

// Each stage must lie in 0..STAGE_NET_STAGES−1, since it indexes the per-stage arrays. A scaled
// output of 0.1 becomes 3,300 s. A stage with no samples keeps zero errors.
held_out_error measure(const double* weights, const std::vector<stage_sample>& held) {
  held_out_error e{};
  double sq[STAGE_NET_STAGES] = {}, sq_all = 0.0;
  for (const stage_sample& s : held) {
    const double t = 3000.0 * stage_net_eval(weights, s.x, nullptr) + 3000.0;
    const double d = t - s.seconds;
    e.mae[s.stage] += std::fabs(d);
    sq[s.stage] += d * d;
    ++e.count[s.stage];
    e.mae_all += std::fabs(d);
    sq_all += d * d;
    ++e.count_all;
  }
  for (int k = 0; k < STAGE_NET_STAGES; ++k) {
    if (e.count[k] == 0) continue;
    e.mae[k] /= e.count[k];
    e.rmse[k] = std::sqrt(sq[k] / e.count[k]);
  }
  if (e.count_all > 0) {
    e.mae_all /= e.count_all;
    e.rmse_all = std::sqrt(sq_all / e.count_all);
  }
  return e;
}
