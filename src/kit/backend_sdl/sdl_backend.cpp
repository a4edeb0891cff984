// The window: SDL2 shows the kit's framebuffer and delivers keys, mouse, wheel,
// typed text (through the user's input method) and focus changes.
#include <SDL.h>

#include <cstring>

#include "kit/backend.h"
#include "kit/cp932.h"
#include "kit/render/display_list.h"

namespace kit {

// Scan code of the game for an SDL scancode (0: not a key the game knows).
int dik_from_sdl(int sc) {
  // Several SDL scancodes map to DIK_KANA. A key the table does not know gives 0, and that 0 is
  // still passed to `key_down`/`key_up` below.
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return DIK_ESCAPE;
    case SDL_SCANCODE_1: return DIK_1;
    case SDL_SCANCODE_2: return DIK_2;
    case SDL_SCANCODE_3: return DIK_3;
    case SDL_SCANCODE_4: return DIK_4;
    case SDL_SCANCODE_5: return DIK_5;
    case SDL_SCANCODE_6: return DIK_6;
    case SDL_SCANCODE_7: return DIK_7;
    case SDL_SCANCODE_8: return DIK_8;
    case SDL_SCANCODE_9: return DIK_9;
    case SDL_SCANCODE_0: return DIK_0;
    case SDL_SCANCODE_MINUS: return DIK_MINUS;
    case SDL_SCANCODE_EQUALS: return DIK_EQUALS;
    case SDL_SCANCODE_BACKSPACE: return DIK_BACK;
    case SDL_SCANCODE_TAB: return DIK_TAB;
    case SDL_SCANCODE_Q: return DIK_Q;
    case SDL_SCANCODE_W: return DIK_W;
    case SDL_SCANCODE_E: return DIK_E;
    case SDL_SCANCODE_R: return DIK_R;
    case SDL_SCANCODE_T: return DIK_T;
    case SDL_SCANCODE_Y: return DIK_Y;
    case SDL_SCANCODE_U: return DIK_U;
    case SDL_SCANCODE_I: return DIK_I;
    case SDL_SCANCODE_O: return DIK_O;
    case SDL_SCANCODE_P: return DIK_P;
    case SDL_SCANCODE_LEFTBRACKET: return DIK_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return DIK_RBRACKET;
    case SDL_SCANCODE_RETURN: return DIK_RETURN;
    case SDL_SCANCODE_LCTRL: return DIK_LCONTROL;
    case SDL_SCANCODE_A: return DIK_A;
    case SDL_SCANCODE_S: return DIK_S;
    case SDL_SCANCODE_D: return DIK_D;
    case SDL_SCANCODE_F: return DIK_F;
    case SDL_SCANCODE_G: return DIK_G;
    case SDL_SCANCODE_H: return DIK_H;
    case SDL_SCANCODE_J: return DIK_J;
    case SDL_SCANCODE_K: return DIK_K;
    case SDL_SCANCODE_L: return DIK_L;
    case SDL_SCANCODE_SEMICOLON: return DIK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return DIK_APOSTROPHE;
    case SDL_SCANCODE_GRAVE: return DIK_GRAVE;
    case SDL_SCANCODE_LSHIFT: return DIK_LSHIFT;
    case SDL_SCANCODE_BACKSLASH: return DIK_BACKSLASH;
    case SDL_SCANCODE_Z: return DIK_Z;
    case SDL_SCANCODE_X: return DIK_X;
    case SDL_SCANCODE_C: return DIK_C;
    case SDL_SCANCODE_V: return DIK_V;
    case SDL_SCANCODE_B: return DIK_B;
    case SDL_SCANCODE_N: return DIK_N;
    case SDL_SCANCODE_M: return DIK_M;
    case SDL_SCANCODE_COMMA: return DIK_COMMA;
    case SDL_SCANCODE_PERIOD: return DIK_PERIOD;
    case SDL_SCANCODE_SLASH: return DIK_SLASH;
    case SDL_SCANCODE_RSHIFT: return DIK_RSHIFT;
    case SDL_SCANCODE_KP_MULTIPLY: return DIK_MULTIPLY;
    case SDL_SCANCODE_LALT: return DIK_LMENU;
    case SDL_SCANCODE_SPACE: return DIK_SPACE;
    case SDL_SCANCODE_CAPSLOCK: return DIK_CAPITAL;
    case SDL_SCANCODE_F1: return DIK_F1;
    case SDL_SCANCODE_F2: return DIK_F2;
    case SDL_SCANCODE_F3: return DIK_F3;
    case SDL_SCANCODE_F4: return DIK_F4;
    case SDL_SCANCODE_F5: return DIK_F5;
    case SDL_SCANCODE_F6: return DIK_F6;
    case SDL_SCANCODE_F7: return DIK_F7;
    case SDL_SCANCODE_F8: return DIK_F8;
    case SDL_SCANCODE_F9: return DIK_F9;
    case SDL_SCANCODE_F10: return DIK_F10;
    case SDL_SCANCODE_NUMLOCKCLEAR: return DIK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return DIK_SCROLL;
    case SDL_SCANCODE_KP_7: return DIK_NUMPAD7;
    case SDL_SCANCODE_KP_8: return DIK_NUMPAD8;
    case SDL_SCANCODE_KP_9: return DIK_NUMPAD9;
    case SDL_SCANCODE_KP_MINUS: return DIK_SUBTRACT;
    case SDL_SCANCODE_KP_4: return DIK_NUMPAD4;
    case SDL_SCANCODE_KP_5: return DIK_NUMPAD5;
    case SDL_SCANCODE_KP_6: return DIK_NUMPAD6;
    case SDL_SCANCODE_KP_PLUS: return DIK_ADD;
    case SDL_SCANCODE_KP_1: return DIK_NUMPAD1;
    case SDL_SCANCODE_KP_2: return DIK_NUMPAD2;
    case SDL_SCANCODE_KP_3: return DIK_NUMPAD3;
    case SDL_SCANCODE_KP_0: return DIK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return DIK_DECIMAL;
    case SDL_SCANCODE_F11: return DIK_F11;
    case SDL_SCANCODE_F12: return DIK_F12;
    case SDL_SCANCODE_NONUSBACKSLASH: return DIK_OEM_102;
    case SDL_SCANCODE_INTERNATIONAL1: return DIK_ABNT_C1;
    case SDL_SCANCODE_INTERNATIONAL2: return DIK_KANA;
    case SDL_SCANCODE_LANG3: return DIK_KANA;  // separate katakana and hiragana keys
    case SDL_SCANCODE_LANG4: return DIK_KANA;
    case SDL_SCANCODE_KP_EQUALS: return DIK_NUMPADEQUALS;
    case SDL_SCANCODE_PRINTSCREEN: return DIK_SYSRQ;
    case SDL_SCANCODE_PAUSE: return DIK_PAUSE;
    case SDL_SCANCODE_LGUI: return DIK_LWIN;
    case SDL_SCANCODE_RGUI: return DIK_RWIN;
    case SDL_SCANCODE_APPLICATION: return DIK_APPS;
    case SDL_SCANCODE_INTERNATIONAL4: return DIK_CONVERT;
    case SDL_SCANCODE_INTERNATIONAL5: return DIK_NOCONVERT;
    case SDL_SCANCODE_INTERNATIONAL3: return DIK_YEN;
    case SDL_SCANCODE_LANG5: return DIK_KANJI;
    case SDL_SCANCODE_KP_ENTER: return DIK_NUMPADENTER;
    case SDL_SCANCODE_RCTRL: return DIK_RCONTROL;
    case SDL_SCANCODE_KP_DIVIDE: return DIK_DIVIDE;
    case SDL_SCANCODE_RALT: return DIK_RMENU;
    case SDL_SCANCODE_HOME: return DIK_HOME;
    case SDL_SCANCODE_UP: return DIK_UP;
    case SDL_SCANCODE_PAGEUP: return DIK_PRIOR;
    case SDL_SCANCODE_LEFT: return DIK_LEFT;
    case SDL_SCANCODE_RIGHT: return DIK_RIGHT;
    case SDL_SCANCODE_END: return DIK_END;
    case SDL_SCANCODE_DOWN: return DIK_DOWN;
    case SDL_SCANCODE_PAGEDOWN: return DIK_NEXT;
    case SDL_SCANCODE_INSERT: return DIK_INSERT;
    case SDL_SCANCODE_DELETE: return DIK_DELETE;
    default: return 0;
  }
}

namespace {

// Buttons other than left, right and middle give 0.
int mouse_bit(Uint8 b) {
  return b == SDL_BUTTON_LEFT ? MOUSE_LEFT : b == SDL_BUTTON_RIGHT ? MOUSE_RIGHT : b == SDL_BUTTON_MIDDLE ? MOUSE_MIDDLE : 0;
}

class SdlBackend : public Backend {
 public:
  // The hint is set before `SDL_Init` so the input method draws its own candidate window. The
  // window is always SCREEN_W x SCREEN_H, scaled to the desktop unless `windowed`. Each failure
  // goes through `fail()`, which tears down whatever was created.
  int start(const KitConfig& cfg) override {
    cfg_ = cfg;
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return -1;
    Uint32 flags = SDL_WINDOW_SHOWN | (cfg.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window_ = SDL_CreateWindow(cfg.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W, SCREEN_H, flags);
    if (!window_) return fail();
    // Prefers an accelerated vsync renderer and falls back to software when that cannot be
    // created.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail();
    SDL_RenderSetLogicalSize(renderer_, SCREEN_W, SCREEN_H);  // mouse reported in logical pixels
    // 4 bytes per pixel, which is why `present` and `read_screen` pass a pitch of SCREEN_W * 4.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
    if (!texture_) return fail();
    SDL_ShowCursor(cfg.cursor_shown ? SDL_ENABLE : SDL_DISABLE);
    // The input method sees the keys only while a name or number is typed;
    // otherwise it would swallow the letter keys the screens read.
    SDL_StopTextInput();
    // Seeds the pacing clock so the first `present` is measured from start-up.
    last_present_ = SDL_GetPerformanceCounter();
    return 0;
  }

  // Each handle is checked and then nulled, so `stop` after a partial `start`, or a second `stop`,
  // destroys nothing twice.
  void stop() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    SDL_Quit();
  }

  void set_title(const char* title) override {
    if (window_) SDL_SetWindowTitle(window_, title);
  }
  void set_cursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

  // Returns early when SDL's state already matches, so callers may call this every frame. Turning
  // input off also discards the composition string.
  void text_input(bool on) override {
    if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (on) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
      input().composition.clear();  // an unfinished conversion goes with it
    }
  }
  void text_input_at(int x, int y) override {
    if (x == ime_x_ && y == ime_y_) return;  // drawn every frame; tell the input method once
    ime_x_ = x;
    ime_y_ = y;
    if (!renderer_) return;
    // Full screen scales and may letterbox the page, so the IME rectangle (200 x 18 window pixels)
    // is placed in window coordinates; at twice the page size, page (100, 50) maps to (200, 100)
    // plus any border offset.
    int wx = x, wy = y;  // page pixels to window pixels (full screen scales the page)
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x), static_cast<float>(y), &wx, &wy);
    SDL_Rect r{wx, wy, 200, 18};
    SDL_SetTextInputRect(&r);
  }

  // Drains every queued event first, then blocks when full screen and inactive.
  int pump(InputState& in) override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev, in);
    // Full screen: while another window is active the program is held here,
    // so races and waits do not run on unseen.
    while (!cfg_.windowed && !cfg_.run_inactive && !in.active && !in.gone) {
      // The 100 ms timeout makes the loop recheck `active` and `gone`; a focus-gained or quit
      // event handled here ends it.
      if (SDL_WaitEventTimeout(&ev, 100)) handle(ev, in);
    }
    return in.gone ? -1 : 0;
  }

  void handle(const SDL_Event& ev, InputState& in) {
    switch (ev.type) {
      case SDL_QUIT:
        // A quit that the close button did not bring (a termination signal,
        // the desktop session ending) always ends the program; the close
        // button only when it is allowed to.
        if (!close_clicked_ || cfg_.close_button_closes) in.gone = true;
        // Cleared after each quit so a later quit from elsewhere is not taken for a close click.
        close_clicked_ = false;
        break;
      case SDL_KEYDOWN: {
        // Only the first press goes to `key_down`, even with code 0. Auto-repeats of known keys
        // are queued as entry events only, so held keys do not retrigger screen actions.
        int code = dik_from_sdl(ev.key.keysym.scancode);
        if (ev.key.repeat) {
          // Held keys repeat only inside the entries (Backspace and the like).
          if (code) in.queue(EntryEvent{code, {}});
        } else {
          in.key_down(code);
        }
        break;
      }
      case SDL_KEYUP:
        in.key_up(dik_from_sdl(ev.key.keysym.scancode));
        break;
      case SDL_TEXTINPUT: {
        // SDL delivers committed text in UTF-8. It is converted to CP932 (unmappable characters
        // are dropped) and passed one character at a time; a commit also ends any composition.
        std::string cp = utf8_to_cp932(ev.text.text);
        for (size_t i = 0; i < cp.size();) {
          size_t n = static_cast<size_t>(cp932_char_len(cp.c_str() + i));
          in.typed(cp.substr(i, n));
          i += n;
        }
        in.composition.clear();
        break;
      }
      case SDL_TEXTEDITING:
        // Each editing event replaces the whole composition string.
        in.composition = utf8_to_cp932(ev.edit.text);
        break;
      case SDL_MOUSEMOTION:
        // Coordinates arrive in page pixels because of the logical size set in `start`.
        in.mouse_x = ev.motion.x;
        in.mouse_y = ev.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
        in.mouse_x = ev.button.x;
        in.mouse_y = ev.button.y;
        in.mouse_down(mouse_bit(ev.button.button));
        break;
      case SDL_MOUSEBUTTONUP:
        in.mouse_x = ev.button.x;
        in.mouse_y = ev.button.y;
        in.mouse_up(mouse_bit(ev.button.button));
        break;
      case SDL_MOUSEWHEEL: {
        // One notch becomes 120. When SDL reports the direction as flipped the sign is inverted,
        // and negating it restores it: y = 1 flipped gives -120.
        int y = ev.wheel.y * 120;
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        in.wheel(y);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: in.active = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            in.active = false;
            // Key-up events for keys let go while another window is active do not reach this
            // window, so held input is released when focus leaves.
            in.release_all();
            break;
          // The texture still holds the last uploaded page, so it is shown again without
          // rendering.
          case SDL_WINDOWEVENT_EXPOSED: show_last(); break;
          case SDL_WINDOWEVENT_ENTER: in.mouse_inside = true; break;
          case SDL_WINDOWEVENT_LEAVE: in.mouse_inside = false; break;
          case SDL_WINDOWEVENT_CLOSE:
            // Marks the close click so the SDL_QUIT that follows can be told apart in the quit
            // case above.
            close_clicked_ = true;
            if (cfg_.close_button_closes) in.gone = true;
            break;
          default: break;
        }
        break;
      default:
        break;
    }
  }

  // Shows the last presented page again (the window was uncovered or
  // restored; most screens redraw only after an action).
  void show_last() {
    if (!renderer_ || !texture_) return;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void present() override {
    // Uploads the kit's current framebuffer, then shows it scaled to the window.
    const Framebuffer& fb = render_current();
    SDL_UpdateTexture(texture_, nullptr, fb.px, SCREEN_W * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    // Pace at 60 Hz even where the renderer does not wait for the vertical blank.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame = freq / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    // Sleeps all but the last millisecond of the frame budget, then spins for the rest for
    // precision. With a frequency of 1,000,000 the frame is 16666 ticks; after 5000 ticks, 11 ms
    // remain, so it sleeps 10 and spins. Over budget, nothing waits.
    if (now - last_present_ < frame) {
      Uint64 left_ms = (frame - (now - last_present_)) * 1000 / freq;
      if (left_ms > 1) SDL_Delay(static_cast<Uint32>(left_ms - 1));
      while (SDL_GetPerformanceCounter() - last_present_ < frame) {
      }
      now = SDL_GetPerformanceCounter();
    }
    // Each frame is measured from the end of the previous pacing, not from the start of rendering.
    last_present_ = now;
  }

  int64_t now_us() override {
    // The double keeps counter * 1,000,000 from overflowing 64 bits.
    return static_cast<int64_t>(SDL_GetPerformanceCounter() * 1000000.0 / SDL_GetPerformanceFrequency());
  }
  void sleep_ms(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }
  bool virtual_time() const override { return false; }

  bool read_screen(uint32_t* dst) override {
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, dst, SCREEN_W * 4) == 0;
  }

 private:
  int fail() {
    stop();
    return -1;
  }
  KitConfig cfg_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint64 last_present_ = 0;
  // -1 so the first `text_input_at` call always sets the rectangle.
  int ime_x_ = -1, ime_y_ = -1;
  bool close_clicked_ = false;  // the quit that follows comes from the close button
};

}  // namespace

Backend* make_sdl_backend() { return new SdlBackend(); }

// False outside kit_start..kit_end and for virtual-time backends; only a real window asks SDL.
bool kit_text_input_active() {
  Backend* b = active_backend();
  return b && !b->virtual_time() && SDL_IsTextInputActive() == SDL_TRUE;
}

// False without an active backend or when the backend keeps the default `read_screen`.
bool kit_read_screen(uint32_t* dst) {
  Backend* b = active_backend();
  return b && b->read_screen(dst);
}

}  // namespace kit
