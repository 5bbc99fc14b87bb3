// The notice list: up to five short notices tied to places in the world,
// over the top of the battle view. Hovering one outlines it, clicking it
// moves the camera there, each fades out of the list when its timer runs
// out. Nothing in the game adds a notice yet (NoticeListAdd is for the tests
// and for what comes), so in play the list stays empty and draws nothing.
#pragma once

#include <cstdint>

#include "battle/core/target_ref.h"
#include "shell/ui/rich_string.h"

constexpr int NOTICE_COUNT = 5;

struct NoticeListRecord {
  float x, y;                   // top-left of the panel
  int32_t timer[NOTICE_COUNT];  // frames left; live while 1 or more
  RichString text[NOTICE_COUNT];
  TargetRef target[NOTICE_COUNT];
  int32_t hovered;  // -1 none
};

extern NoticeListRecord NoticeList;

void NoticeListReset();
// Once a frame, before the draw.
void NoticeListUpdate();
void NoticeListDraw();
// The notice into the first free entry for frames frames: its entry, or -1
// when all five are live (the notice is dropped).
int NoticeListAdd(const char* text, const TargetRef& target, int frames);
