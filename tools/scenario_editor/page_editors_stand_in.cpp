// Until the page editors are built: each returns at once and changes nothing.

#include "tools/scenario_editor/page_editors.h"

void MainTextEdit() {}
int FaceEdit(int) { return 0; }
int ChoiceEdit() { return 0; }
int ActionEdit() { return 0; }
