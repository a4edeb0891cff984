// Uniform colours: the two settings files and the tint of a runner figure.
#include "world/unicolor.h"

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "world/world_tables.h"

namespace {

// The six arrays of a set, in file order, as the blocks of its file.
template <int N>
void blocks_of(int32_t (&set)[UC_COMPONENTS][N], game_block (&out)[UC_COMPONENTS]) {
  for (int c = 0; c < UC_COMPONENTS; ++c) out[c] = game_block{set[c], sizeof set[c]};
}

template <int N>
void set_all(int32_t (&set)[UC_COMPONENTS][N], int r, int g, int b) {
  const int v[UC_COMPONENTS] = {r, g, b, r, g, b};
  for (int c = 0; c < UC_COMPONENTS; ++c)
    for (int i = 0; i < N; ++i) set[c][i] = v[c];
}

template <int N>
bool save_set(const char* path, int32_t (&set)[UC_COMPONENTS][N]) {
  game_block blocks[UC_COMPONENTS];
  blocks_of(set, blocks);
  game_make_dirs("settei");
  return game_write_atomic(path, blocks, UC_COMPONENTS);
}

// game_read_exact reads nothing unless the size matches, so a short or long
// file leaves the arrays as they were before the defaults are set. A file
// there but damaged is named once before the defaults replace it (a missing
// one is the first start).
template <int N>
bool load_set(const char* path, int32_t (&set)[UC_COMPONENTS][N], int r, int g, int b) {
  game_block blocks[UC_COMPONENTS];
  blocks_of(set, blocks);
  if (game_read_exact(path, blocks, UC_COMPONENTS)) return true;
  if (game_file_exists(path)) {
    clear_frame();
    put_text_fmt(100, 100, pack_color(200, 200, 200), font16, "%sが壊れていたため初期の色に戻します Hit Any Key",
                 path);
    present_frame();
    wait_for_press();
  }
  set_all(set, r, g, b);
  save_set(path, set);
  return false;
}

int clamp_byte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void tint_material(int model, int material, int r, int g, int b) {
  unicolor_shade shade = unicolor_material(r, g, b);
  model_diffuse(model, material, shade.diffuse);
  model_specular(model, material, shade.specular);
  model_ambient(model, material, shade.ambient);
}

}  // namespace

unicolor_shade unicolor_material(int r, int g, int b) {
  float fr = static_cast<float>(clamp_byte(r)) / 255.1f;
  float fg = static_cast<float>(clamp_byte(g)) / 255.1f;
  float fb = static_cast<float>(clamp_byte(b)) / 255.1f;
  return unicolor_shade{float_color(fr * 0.5f, fg * 0.5f, fb * 0.5f, 1.0f), float_color(fr, fg, fb, 1.0f),
                        float_color(fr * 0.25f, fg * 0.25f, fb * 0.25f, 1.0f)};
}

void unicolor_set_defaults() { set_all(unicolor, 0, 255, 0); }
void unicolor_koukou_set_defaults() { set_all(unicolor_koukou, 0, 0, 180); }

bool unicolor_load() { return load_set(UNICOLOR_DAT, unicolor, 0, 255, 0); }
bool unicolor_koukou_load() { return load_set(UNICOLOR_KOUKOU_DAT, unicolor_koukou, 0, 0, 180); }
bool unicolor_save() { return save_set(UNICOLOR_DAT, unicolor); }
bool unicolor_koukou_save() { return save_set(UNICOLOR_KOUKOU_DAT, unicolor_koukou); }

void unicolor_tint_model(int model, int r1, int g1, int b1, int r2, int g2, int b2) {
  tint_material(model, 1, r1, g1, b1);
  tint_material(model, 2, r2, g2, b2);
}

void unicolor_tint_univ_model(int model, int u) {
  if (u < 0 || u >= UNIV_COUNT) return;
  unicolor_tint_model(model, unicolor[UC_R1][u], unicolor[UC_G1][u], unicolor[UC_B1][u],
                      unicolor[UC_R2][u], unicolor[UC_G2][u], unicolor[UC_B2][u]);
}

void unicolor_tint_koukou_model(int model, int k) {
  if (k < 0 || k >= KOUKOU_COUNT) return;
  unicolor_tint_model(model, unicolor_koukou[UC_R1][k], unicolor_koukou[UC_G1][k],
                      unicolor_koukou[UC_B1][k], unicolor_koukou[UC_R2][k], unicolor_koukou[UC_G2][k],
                      unicolor_koukou[UC_B2][k]);
}
