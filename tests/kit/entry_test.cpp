// Number and text entry: how they end, what they accept.
#include <cstring>

#include "kit_fixture.h"

using EntryTest = HeadlessKit;

TEST_F(EntryTest, PromptNumberOutcomes) {
  struct Case {
    const char* typed;
    int max, min, cancel;
    int result, how;
  } cases[] = {
      {"5\r", 9, 1, 1, 5, ENTRY_ENTERED},
      {"0\r7\r", 9, 1, 1, 7, ENTRY_ENTERED},     // out of range: asked again
      {"\x1b", 9, 1, 1, 10, ENTRY_CANCELLED},    // Escape gives max + 1
      {"\x1b" "3\r", 9, 1, 0, 3, ENTRY_ENTERED}, // Escape ignored where cancelling is forbidden
      {"-12\r", 100, -50, 1, -12, ENTRY_ENTERED},
      {"12345\r42\r", 999, 0, 1, 42, ENTRY_ENTERED},  // at most 4 characters for 999: 1234 is out of range
      {"\r" "3\b4\r", 9, 1, 1, 4, ENTRY_ENTERED},
      {"-\r2\r", 9, 1, 1, 2, ENTRY_ENTERED},     // a minus sign alone is no number
      {"8", 9, 1, 1, 0, ENTRY_GONE},             // the window closes mid-entry: nothing stored
  };
  for (const Case& c : cases) {
    kit_headless::reset();
    kit_end();
    ASSERT_EQ(kit_start(), 0);
    kit_headless::type(c.typed);
    int how = 99;
    clear_frame();
    put_text_default(100, 200, "何区にしますか?", 0xC8C8C8);
    int v = prompt_number(100, 230, c.max, c.min, c.cancel, &how);
    EXPECT_EQ(v, c.result) << "typed " << c.typed;
    EXPECT_EQ(how, c.how) << "typed " << c.typed;
    // The page below is left as it was.
    kit_headless::Frame f = kit_headless::page();
    ASSERT_EQ(f.texts.size(), 1u);
  }
}

TEST_F(EntryTest, PromptsDrawTheirFieldOverTheCurrentPage) {
  clear_frame();
  put_text(100, 200, "何区にしますか?", 0xC8C8C8, font16);
  kit_headless::type("42");
  kit_headless::wait_pumps(2);
  kit_headless::type("\r");
  ASSERT_EQ(prompt_number(100, 230, 99, 1, 1), 42);
  const kit_headless::Frame* typing = nullptr;
  for (const kit_headless::Frame& f : kit_headless::frames())
    if (f.has("42")) typing = &f;
  ASSERT_NE(typing, nullptr);
  const kit_headless::Text* field = typing->find("42");
  EXPECT_EQ(field->x, 100);
  EXPECT_EQ(field->y, 230);
  EXPECT_EQ(field->font_size, 16);  // the kit's default font
  EXPECT_TRUE(typing->has("何区にしますか?"));

  kit_headless::type("佐藤");
  kit_headless::wait_pumps(2);
  kit_headless::type("\r");
  char buf[13];
  ASSERT_EQ(prompt_text(10, 680, 12, buf, 1), 1);
  const kit_headless::Text* name = kit_headless::frames().back().find("佐藤");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x, 10);
  EXPECT_EQ(name->y, 680);
}

TEST_F(EntryTest, PromptTextStoresOnlyOnEnter) {
  char buf[13] = "old";
  kit_headless::type("佐藤\r");
  EXPECT_EQ(prompt_text(10, 680, 12, buf, 1), 1);
  EXPECT_STREQ(buf, "佐藤");
  kit_headless::type("鈴木\x1b");
  EXPECT_EQ(prompt_text(10, 680, 12, buf, 1), 2);
  EXPECT_STREQ(buf, "佐藤");
  kit_headless::type("田中");
  EXPECT_EQ(prompt_text(10, 680, 12, buf, 1), -1);
  EXPECT_STREQ(buf, "佐藤");
}

TEST_F(EntryTest, TextFieldNeverSplitsTheByteLimit) {
  int h = text_field_new(12, 1, 0, 0, 0, 0);
  ASSERT_GE(h, 0);
  text_field_focus(h);
  text_field_preset("山田", h);
  // 4 + 6 + 1 = 11 bytes; then a 2-byte character would need 13 and is refused,
  // a 1-byte one fits; Backspace removes a whole 2-byte character.
  kit_headless::type("一二三a四b\b\b五\r");
  int status = 0;
  char buf[64];
  while (pump_messages() == 0) {
    status = text_field_status(h);
    if (status != 0) break;
    clear_frame();
    ime_mode_draw(640, 480);
    text_field_draw(280, 417, h, 1);
    present_frame();
  }
  EXPECT_EQ(status, 1);
  text_field_read(buf, h);
  EXPECT_STREQ(buf, "山田一二三五");
  EXPECT_EQ(text_field_free(h), 0);
  EXPECT_EQ(text_field_status(h), -1);
}

TEST_F(EntryTest, TextFieldEscapeAndWindowGone) {
  int h = text_field_new(80, 1, 0, 0, 0, 0);
  text_field_focus(h);
  text_field_preset("メモ", h);
  kit_headless::type("追加\x1b");
  for (int i = 0; i < 10 && text_field_status(h) == 0; ++i) ASSERT_EQ(pump_messages(), 0);
  EXPECT_EQ(text_field_status(h), 2);
  text_field_free(h);

  h = text_field_new(12, 1, 0, 0, 0, 0);
  text_field_focus(h);
  kit_headless::type("ab");
  int pumps = 0;
  while (pump_messages() == 0) ++pumps;
  EXPECT_EQ(text_field_status(h), -1);  // the window went away: the caller stores nothing
  text_field_free(h);
}

TEST_F(EntryTest, FlushDropsQueuedCharacters) {
  int h = text_field_new(12, 1, 0, 0, 0, 0);
  kit_headless::type("xyz");
  kit_headless::wait_pumps(1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(pump_messages(), 0);
  text_field_focus(h);  // focusing starts from an empty queue
  ASSERT_EQ(pump_messages(), 0);
  char buf[16];
  text_field_read(buf, h);
  EXPECT_STREQ(buf, "");
  text_field_free(h);
}
