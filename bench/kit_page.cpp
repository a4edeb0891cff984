// Rasterising a text-heavy page: 300 strings and 100 rectangles at 1024 x 768.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "kit/headless.h"
#include "kit/internal.h"
#include "kit/kit.h"

namespace {

// Records one page: 100 rectangles in a 10 x 10 grid at a 100 x 75 pixel pitch, each 90 wide and
// 20 high, then 300 strings in three columns 340 pixels apart with rows 7 pixels apart, grey on
// odd indices and green on even.
void draw_page(int font16) {
  clear_frame();
  int grey = pack_color(200, 200, 200), green = pack_color(0, 200, 0), panel = pack_color(0, 50, 0);
  for (int i = 0; i < 100; ++i) paint_rect((i % 10) * 100, (i / 10) * 75, (i % 10) * 100 + 90, (i / 10) * 75 + 20, panel, 1);
  for (int i = 0; i < 300; ++i)
    put_text_fmt((i % 3) * 340, (i / 3) * 7 + 4, (i & 1) ? grey : green, font16, "%3d 駅伝大学 佐藤一郎 1:02:%02d", i,
                 i % 60);
}

void BM_RasteriseTextPage(benchmark::State& state) {
  kit_headless::use();
  set_screen_mode(1024, 768, 16, 60);
  kit_start();
  int font16 = CreateFontToHandle(nullptr, 16, -1);
  draw_page(font16);
  kit::render_current();  // glyphs cached once, as in a running game
  for (auto _ : state) {
    draw_page(font16);
    // Reading the first pixel keeps the rasterised frame from being optimised away.
    benchmark::DoNotOptimize(kit::render_current().px[0]);
  }
  kit_end();
}
BENCHMARK(BM_RasteriseTextPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Times only the recording of draw_page, with no render call, so subtracting it from the
// rasterising benchmark leaves the rasterisation cost.
void BM_RecordPageWithoutRasterising(benchmark::State& state) {
  kit_headless::use();
  set_screen_mode(1024, 768, 16, 60);
  kit_start();
  int font16 = CreateFontToHandle(nullptr, 16, -1);
  for (auto _ : state) draw_page(font16);
  kit_end();
}
BENCHMARK(BM_RecordPageWithoutRasterising)->Unit(benchmark::kMicrosecond);

}  // namespace
