// Until the page drawing is built: pages are read but not drawn, and the
// main text stays where the reader leaves it.

#include "story/page_draw.h"

void PageDraw(ScenarioPage&) {}
void MessageWindowPlace(ScenarioPage&) {}
