// The on-screen error log. Every function that meets bad input or a missing
// file hands one line to ErrorReport ("FunctionName message ..."); the line is
// kept only while the debug display of GameConfig is on, so in ordinary play
// reports cost nothing and the game goes on.
#pragma once

constexpr int ERROR_LOG_LINES = 30;
constexpr int ERROR_LOG_LINE_SIZE = 101;  // at most 100 bytes and the zero

// Oldest line first; the first empty line ends the log.
extern char ErrorLog[ERROR_LOG_LINES][ERROR_LOG_LINE_SIZE];

// Also hears every report, whole and whatever debugDisplay says (a batch run
// of a tool prints them); nobody while null.
extern void (*ErrorReportListener)(const char* text);

// Adds one line (cut to 100 bytes without splitting a two-byte character);
// a full log drops its oldest line. Does nothing while debugDisplay is 0.
void ErrorReport(const char* text);
// printf-style form of ErrorReport. The format is the caller's own message;
// text from files goes in as an argument, never as the format.
void ErrorReportFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Draws the log over the screen while debugDisplay is on and the log holds a
// line; the left Ctrl key held meanwhile empties it.
void ErrorLogDisp();
void ErrorLogClear();
