// The two modal dialogs. Both freeze the screen as drawn so far under a
// dimming veil, open a window frame from its centre, run their own frames
// until they are answered, close the frame and lift the veil again, and
// return; a closed window ends them at once. In a batch run (KitBatchPrint)
// neither opens: the text is printed, a message returns at once and a
// question gives its initial answer. They own everything they make
// and leave the screen as the caller last drew it, apart from what they
// presented meanwhile.
#pragma once

// Shows the text (with text codes) until decide, cancel or menu (action
// 15) is pressed.
void MessageWindow(const char* text);

// Asks a yes/no question with the buttons "決定" (1) and "取消" (0): the answer
// chosen with decide on a button. The initial answer 1 starts on "決定", 0 on
// "取消", anything else with nothing selected (decide then does nothing until
// a button is); cancel, menu or a closed window give the initial answer.
int ConfirmDialog(const char* text, int initialAnswer);
