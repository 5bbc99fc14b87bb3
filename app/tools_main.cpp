// game-tools [--data DIR] [--batch] NAME: one authoring tool after the
// game's start-up (app/tool_command.h).

#include "app/tool_command.h"

int main(int argc, char** argv) { return ToolsMain(argc, argv); }
