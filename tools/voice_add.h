// The voice assignment: a "voiceplay" line for every page of a script that a
// listed speaker speaks, each speaker's recordings numbered in page order.
//
// scenario\add\voicename.csv, the speakers: row r (0..31) names speaker r,
//   column 0 the name as the scripts' "name" lines give it, column 1 the
//   suffix of the speaker's voice files.
// scenario\add\voicefile.csv, the jobs, one a row: column 0 "0" marks a row
//   to be read (any other row is passed over whole), 1 the script's folder
//   (with its trailing '\'), 2 the script's name without ".sce", 3 to 28
//   the first voice number of speakers 0 to 25 (not a number: none), and a
//   cell "go" runs the job with the row's values read so far.
// Voices are "scenario\voice\w%06d%s.ogg" (number and suffix); the
// rewritten scripts go to scenario\add\.
#pragma once

#include "shell/file_scan.h"

constexpr int VOICE_SPEAKER_COUNT = 32;
constexpr int VOICE_JOB_SPEAKERS = 26;  // the job table has columns for speakers 0..25
constexpr int VOICE_PATH_SIZE = 64;
constexpr int VOICE_NAME_SIZE = 32;
constexpr int VOICE_SUFFIX_SIZE = 8;

struct VoiceAssignTable {
  char folder[VOICE_PATH_SIZE];     // of the source script
  char outFolder[VOICE_PATH_SIZE];  // "scenario\add\"
  char scenario[VOICE_PATH_SIZE];   // name without ".sce"
  char name[VOICE_SPEAKER_COUNT][VOICE_NAME_SIZE];
  char suffix[VOICE_SPEAKER_COUNT][VOICE_SUFFIX_SIZE];
  int next[VOICE_SPEAKER_COUNT];  // the speaker's next voice number, -1 none
  bool rowRead;                   // the job row in scan is marked to be read
};

// Every name and suffix empty, every number -1, the output folder set.
void VoiceAssignReset(VoiceAssignTable& table);

// Runs every job: 1 when both tables were read, 0 (reported) when one did
// not open.
int VoiceAdd();
// Stores one cell of the speaker table; 0 for a cell that is refused (a row
// past 31, a name or suffix that does not fit, a suffix naming a folder).
int VoiceNameScan(const FileScanRecord& scan, VoiceAssignTable& table);
// Stores one cell of the job table; 0 for a cell that is passed over. A row
// starts from no folder, name or numbers, whatever the row before held.
int VoiceFileScan(const FileScanRecord& scan, VoiceAssignTable& table);
// Rewrites one script into the output: old voice lines dropped, new ones
// added. 1 when written; 0 (reported, nothing written) when the source does
// not open, when the output is the source itself, or when the output cannot
// be written (an old output is kept then).
int VoiceAddFile(VoiceAssignTable& table, const char* output, const char* source);
