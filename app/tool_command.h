// game-tools: the game's start-up, then one of the authoring tools by name,
// through the same dispatch the title uses.
#pragma once

#include <span>
#include <string_view>

struct ToolEntry {
  const char* name;   // the sub-command
  unsigned code;      // the title dispatch code
  bool batch;         // a converter: runs with --batch, with nobody at the window
  const char* about;  // one line for --help
};

// The six tools in the order of their title codes.
std::span<const ToolEntry> ToolList();
// The tool of this name, or null.
const ToolEntry* ToolFind(std::string_view name);

// The game's start-up, the tool, the game's shutdown, in the current
// folder. 0, or 1 when the kit could not start. With reports, every report
// the tool makes (its error-log lines and its refused or failed work) is
// printed to standard error in UTF-8, one line each, instead of being
// shown, and reports receives how many there were.
int ToolRun(const ToolEntry& tool, int* reports = nullptr);

// game-tools [--data DIR] [--batch] NAME | --help, argv[0] included.
// --batch runs a converter with no window and no sound: what it did is
// printed to standard output, what went wrong to standard error. Exit
// codes: 0 the tool ran (or --help) and, in a batch run, reported nothing;
// 1 the kit could not start, or a batch run's tool reported something;
// 2 bad usage, an unknown tool, --batch for an editor, or a folder that
// cannot be entered.
int ToolsMain(int argc, char** argv);
