// Until the map editor is built: it ends as soon as it starts.

#include "tools/map_editor.h"

int MapEdit() { return 0; }
