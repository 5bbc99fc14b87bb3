#include "tools/kit/edit_io.h"

#include "platform/text_entry.h"
#include "shell/ui/dialogs.h"

namespace {

// The real functions, kept constant so EditIoReset can restore every entry a test replaced.
constexpr EditIoTable kReal = {
    TextEntryStringFrom, TextEntryNumber, ClipboardSetUtf8,
    ClipboardGetUtf8,    ConfirmDialog,   MessageWindow,
};

}  // namespace

EditIoTable EditIo = kReal;

void EditIoReset() { EditIo = kReal; }
