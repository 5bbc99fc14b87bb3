// Until the converters are built: each ends as soon as it starts, converting nothing.

#include "tools/book_convert.h"
#include "tools/text_convert.h"
#include "tools/voice_add.h"

int TextConvert() { return 0; }
int BookConvert() { return 0; }
int VoiceAdd() { return 0; }
