// The program: start-up, title, game-progress loop and shutdown.
#pragma once

// 0 after an orderly shutdown, -1 when the kit cannot start.
int GameMain();
