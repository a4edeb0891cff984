// Uniform colours of every university and high school: two colours (upper,
// lower) kept in unicolor / unicolor_koukou (world_tables.h) and in two
// settings files that outlive any saved game.
#pragma once

constexpr const char* UNICOLOR_DAT = "settei/unicolor.dat";                // 960 bytes
constexpr const char* UNICOLOR_KOUKOU_DAT = "settei/unicolor_koukou.dat";  // 41784 bytes

// Reads the file; when it is missing or not exactly the size of the six
// arrays, sets the defaults (universities green, high schools dark blue) and
// rewrites the file. Returns true when the file was read as it stood.
bool unicolor_load();
bool unicolor_koukou_load();
// Rewrites the whole file from the arrays; false when it cannot be written
// (the arrays keep their values).
bool unicolor_save();
bool unicolor_koukou_save();
void unicolor_set_defaults();
void unicolor_koukou_set_defaults();

#include "kit/kit_3d.h"

// The three material colours of one uniform colour (components 0..255,
// clamped): colour / 255.1 in single precision, diffuse x 0.5, specular x 1,
// ambient x 0.25, alpha 1.
struct unicolor_shade {
  kit_fcolor diffuse, specular, ambient;
};
unicolor_shade unicolor_material(int r, int g, int b);

// Tints one runner figure: material 1 takes the upper colour, material 2 the
// lower one (diffuse x 0.5, specular x 1, ambient x 0.25 of colour / 255.1).
void unicolor_tint_model(int model, int r1, int g1, int b1, int r2, int g2, int b2);
void unicolor_tint_univ_model(int model, int univ);
void unicolor_tint_koukou_model(int model, int koukou);
