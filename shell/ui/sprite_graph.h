// Sprite effects: a picture that appears or vanishes with one of three
// animations over 40 frames. A screen keeps one SpGraph per picture, sets it
// when it opens, calls SpGraphDispIn each frame until it returns 1, later
// SpGraphDispOut until it returns 1, and deletes it when it closes.
#pragma once

enum : int { SPGRAPH_CONVERGE = 0, SPGRAPH_WIPE = 1, SPGRAPH_FLASH = 2 };
constexpr int SPGRAPH_FRAMES = 40;

struct SpGraph {
  int kind;    // SPGRAPH_*: four converging copies, a wipe from the left, a flash
  int image;   // the picture, -1 none
  int timer;   // counts up to 40 while appearing, down to 0 while vanishing
  float x, y;  // centre of the picture on screen
};

// Loads the picture; a file that cannot be loaded reports
// "SpGraphSet 画像ファイルロード失敗　%s" and leaves the handle -1.
void SpGraphSet(SpGraph& sprite, const char* path, int kind, float x, float y);
// One frame of appearing: 1 (the picture drawn whole) once the timer has
// reached 40, else 0 and the timer moves on by one.
int SpGraphDispIn(SpGraph& sprite);
// One frame of vanishing: 1 (nothing drawn) once the timer is back at 0.
int SpGraphDispOut(SpGraph& sprite);
void SpGraphDelete(SpGraph& sprite);
