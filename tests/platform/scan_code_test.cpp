/*
 * Checks the table from SDL scan codes (USB usage numbers) to DirectInput key codes. Known US and
 * Japanese keys must map as listed and code 0 must give 0. Every mapped code below 512 must
 * survive a round trip through SdlFromScanCode.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/input.h"
#include "platform/src/kit_internal.h"

namespace {

// SDL scan codes are the USB keyboard usage numbers.
struct Usage {
  int usb;
  // The DirectInput code that the usage number must map to.
  int dik;
};

TEST(ScanCodes, UsKeysAndJapaneseKeysMapToDirectInputCodes) {
  const Usage cases[] = {
      {4, KEY_A},        {29, KEY_Z},           {30, KEY_1},
      {39, KEY_0},       {40, KEY_RETURN},      {41, KEY_ESCAPE},
      {42, KEY_BACK},    {43, KEY_TAB},         {44, KEY_SPACE},
      {53, KEY_GRAVE},   {58, KEY_F1},          {69, KEY_F12},
      {79, KEY_RIGHT},   {80, KEY_LEFT},        {81, KEY_DOWN},
      {82, KEY_UP},      {88, KEY_NUMPADENTER}, {89, KEY_NUMPAD1},
      {98, KEY_NUMPAD0}, {224, KEY_LCONTROL},   {225, KEY_LSHIFT},
      {226, KEY_LALT},   {228, KEY_RCONTROL},   {229, KEY_RSHIFT},
      {230, KEY_RALT},   {135, KEY_RO},         {136, KEY_KANA},
      {137, KEY_YEN},    {138, KEY_CONVERT},    {139, KEY_NOCONVERT},
  };
  for (const Usage& u : cases) EXPECT_EQ(ScanCodeFromSdl(u.usb), u.dik) << u.usb;
  EXPECT_EQ(ScanCodeFromSdl(0), 0);
  EXPECT_EQ(KEY_LCONTROL, 29);  // the error log's clear key
}

TEST(ScanCodes, EveryMappedCodeComesBack) {
  std::set<int> seen;
  // Tries every usage below 512. Unmapped ones give 0 and are skipped; mapped ones must lie in
  // 1..255 and come back unchanged.
  for (int usb = 0; usb < 512; usb++) {
    int dik = ScanCodeFromSdl(usb);
    if (dik == 0) continue;
    EXPECT_GT(dik, 0);
    EXPECT_LT(dik, 256);
    seen.insert(dik);
    EXPECT_EQ(ScanCodeFromSdl(SdlFromScanCode(dik)), dik);
  }
  // At least 100 distinct codes must be mapped.
  EXPECT_GE(seen.size(), 100u);  // a full keyboard
}

}  // namespace
