// The program: start-up, title, game-progress loop and shutdown.
#pragma once

// The program's whole run: the kit brought up in its fixed order with the
// settings, system images and sounds and every data table, the logo once,
// then the title loop until the end button or a closed window. 0 after an
// orderly shutdown, -1 when the kit cannot start (then nothing else ran).
// It reads no command line and no environment.
int WinMain();

// WinMain's start-up, in its fixed order up to and including the logo.
// False when the kit cannot start (then nothing after KitStart ran).
bool GameStartUp();
// WinMain's end: the model system and the kit released.
void GameShutDown();

// The entry main() calls: WinMain's result.
int GameMain();

// What one choice on the title leads to: the progress loop, the load
// screen, the training menu, a tool, or (TITLE_END) the end screen. False
// when the program is to end.
bool TitleDispatch(unsigned code);
