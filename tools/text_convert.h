// The converter of every scenario\text\*.txt source into a scenario script
// beside it.
//
// A source is Shift-JIS text in a screenplay style:
//   convertmode 0           header lines at the top: 0 bottom band and
//   nameconvert カイ kai      background, 1 balloons over the battle view;
//   back hangar             a speaker and the face scenario\face\kai.bmp
//                           (at most 10); the background back\hangar.bmp
//   【カイ】first line        a new page spoken by カイ ("【】" narration)
//   second line             more text of the same page ("@n" between)
//   // a comment            skipped, as are empty lines
// The script gets a set-up page (faces outside the screen, background), a
// page for each "【" line with the faces gliding in on the first, and a
// closing page that sends them out again.
#pragma once

constexpr int TEXT_FACE_COUNT = 10;
// A page's text is held to what the page reader reads back after "main ".
constexpr int TEXT_MAIN_MAX = 394;

// Converts every source of the folder, each reported when done. The title
// does not use the result.
int TextConvert();
// Converts one source; the script is the path with ".sce" for its last four
// characters. What went wrong is shown, and an old script is kept then.
void TextConvertFile(const char* path);
