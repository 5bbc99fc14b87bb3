// What the three batch converters share: where their results are shown, the
// progress frames, the output path beside a source, the first value of a
// script line, and the checked write of a whole output.
#pragma once

#include <cstddef>
#include <string>

// Shows one result: a modal MessageWindow unless something else was put
// here (the tests record the texts instead).
extern void (*ConvertMessageShow)(const char* text);
void ConvertMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows one refusal or failure the same way; a batch run puts its own
// reporter here, so that what went wrong is told apart from what was done.
extern void (*ConvertReportShow)(const char* text);
void ConvertReport(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Presents one frame (the log overlay shows the progress), at most one per
// display frame of the clock, so that a long source is not held to 60
// lines a second.
void ConvertProgressFrame();

// The path with its last four characters (".txt", ".sce") replaced by the
// extension; empty for a path shorter than that.
std::string ConvertOutputPath(const char* path, const char* extension);

// The first blank-separated value after a keyword line's keyword, cut to
// the field on a character boundary, as the page reader reads it; false
// when the line holds none.
bool ConvertFirstValue(const char* values, char* field, size_t size);

// Writes the whole text through a temporary file beside the path, closed
// and checked before it replaces the old file; false (the old file kept)
// when any of it failed.
bool ConvertWrite(const std::string& path, const std::string& text);

// Converts every "folder\name" that ends in the extension (exact case), in
// name order; a folder that does not open is reported as "OWNER ディレクトリの
// オープンに失敗".
void ConvertFolder(const char* folder, const char* extension, const char* owner,
                   void (*convert)(const char* path));
