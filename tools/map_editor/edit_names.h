// Entry of the names the map and unit files keep as one token. An id picks
// a thing for the events and the scenario pages and must stay one word: one
// typed with a blank in it, or empty, is refused and the old id stays. A
// display name may hold blanks: they become the full-width blank, so that
// the file reads it back whole; an empty one is refused too.
#pragma once

#include <string>
#include <string_view>

struct EditBtn;

// InputStr over the button into id (size bytes with the terminator): 1 when
// a new id was taken, 0 when cancelled or refused (with a message).
int EditIdInput(const EditBtn& over, char* id, int size);
// The same for a display name: 1 when a new name was taken.
int EditNameInput(const EditBtn& over, char* name, int size);

// The checks behind them: an id of at least one byte with no byte a blank
// or a control byte (outside two-byte characters); a name with every
// half-width blank turned into the full-width one, cut to max bytes on a
// whole character.
bool EditIdIsToken(std::string_view id);
std::string EditNameToken(std::string_view name, size_t max);
