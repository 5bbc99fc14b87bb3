// Until the intermission screens are built: every intermission sorties at once.

#include "story/intermission_menu.h"

int Intermission() { return INTERMISSION_SORTIE; }
