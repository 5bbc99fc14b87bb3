// Battle map files (battle\map\*.blo): the block grids, keep-out columns,
// forts with their routes and objects, as Shift-JIS keyword lines.
#pragma once

int BlockSave(const char* path);
int BlockLoad(const char* path);
