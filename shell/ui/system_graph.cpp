#include "shell/ui/system_graph.h"

#include <cstdio>

#include "platform/graphics.h"
#include "shell/error_log.h"
#include "shell/ui/cursor_graph.h"

namespace {

template <int N>
void FillNone(int (&handles)[N]) {
  for (int& h : handles) h = -1;
}

SystemGraphRecord EmptySystemGraph() {
  SystemGraphRecord g;
  FillNone(g.letter);
  FillNone(g.frame);
  FillNone(g.balloon);
  FillNone(g.number);
  FillNone(g.title);
  g.background = -1;
  return g;
}

StatusGraphRecord EmptyStatusGraph() {
  StatusGraphRecord g;
  FillNone(g.pilot);
  FillNone(g.vehicle);
  FillNone(g.infantry);
  return g;
}

template <int N>
void LoadNumbered(int (&handles)[N], const char* pattern) {
  char path[128];
  for (int i = 0; i < N; i++) {
    std::snprintf(path, sizeof path, pattern, i);
    handles[i] = ImageLoad(path, 0);
  }
}

template <int N>
void LoadIcons(int (&handles)[N], const char* pattern, const char* message) {
  char path[128];
  for (int i = 0; i < N; i++) {
    std::snprintf(path, sizeof path, pattern, i);
    handles[i] = ImageLoad(path, 0);
    if (handles[i] == -1) ErrorReportFormat(message, path);
  }
}

}  // namespace

SystemGraphRecord SystemGraph = EmptySystemGraph();
StatusGraphRecord StatusGraph = EmptyStatusGraph();

void SystemGraphLoad() {
  LoadNumbered(SystemGraph.letter, "system\\bmp\\letter\\%04d.bmp");
  LoadNumbered(SystemGraph.frame, "system\\bmp\\frame\\frame%02d.bmp");
  LoadNumbered(SystemGraph.balloon, "system\\bmp\\baloon\\baloon%02d.bmp");
  FillNone(SystemGraph.number);
  ImageLoadDiv("system\\bmp\\number\\number.bmp", SYSTEM_NUMBER_COUNT, 10, 2, SYSTEM_NUMBER_CELL,
               SYSTEM_NUMBER_CELL, SystemGraph.number, 0);
  // The small pieces draw among the panels' boxes and text: one texture with them.
  // The letters stay apart: text shows them at 3/8 and 1/2 of their size, and
  // unfiltered, a texel met right at its edge could be picked otherwise there.
  ImageJoinAtlas(SystemGraph.frame, SYSTEM_FRAME_COUNT);
  ImageJoinAtlas(SystemGraph.balloon, SYSTEM_BALLOON_COUNT);
  ImageJoinAtlas(SystemGraph.number, SYSTEM_NUMBER_COUNT);
  LoadNumbered(SystemGraph.title, "system\\bmp\\title\\%02d.bmp");
  LoadDispGraph();
  SystemGraph.background = ImageLoad("system\\bmp\\dummy.bmp", 0);
}

void StatusGraphLoad() {
  LoadIcons(StatusGraph.pilot, "status\\pilot\\%04d.bmp",
            "StatusGraphLoad パイロットアイコン%sのロードに失敗");
  LoadIcons(StatusGraph.vehicle, "status\\vehicle\\%04d.bmp",
            "StatusGraphLoad 機体アイコン%sのロードに失敗");
  LoadIcons(StatusGraph.infantry, "status\\infantry\\%04d.bmp",
            "StatusGraphLoad 歩兵アイコン%sのロードに失敗");
  // Cards and lists show icons of many types at once: from one texture they batch.
  ImageJoinAtlas(StatusGraph.pilot, PILOT_ICON_COUNT);
  ImageJoinAtlas(StatusGraph.vehicle, VEHICLE_ICON_COUNT);
  ImageJoinAtlas(StatusGraph.infantry, INFANTRY_ICON_COUNT);
}
