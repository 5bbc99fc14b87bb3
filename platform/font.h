// Fonts and one-line Shift-JIS text with a black edge.
//
// Text is drawn from its top-left corner. A face the machine lacks (the
// game's default "ＭＳ 明朝" among them) falls back to the installed Japanese
// face.
#pragma once

// Names of the installed faces that cover Japanese. With names null, the
// count alone. Each name is Shift-JIS, cut to 63 bytes and zero-terminated.
int FontEnumNames(char (*names)[64], int maxCount, int japaneseOnly = 1);

enum : int { FONT_TYPE_NORMAL = 0, FONT_TYPE_EDGE = 1 };
// face (Shift-JIS), pixel size, thickness 0..9, type (1 outlined), character
// set (-1 default), edge size (-1 default), italic 0/1, reuse (-1 a new
// handle). Handle, or -1.
int FontCreate(const char* face, int size, int thickness, int type, int charset = -1,
               int edgeSize = -1, int italic = 0, int reuse = -1);
int FontDelete(int font);
int FontDeleteAll();
// The default font that TextDraw uses.
int FontSetDefaultSize(int size);
int FontSetDefaultType(int type);
// Line height of a font in pixels (the size it was made with); -1 asks for
// the default font's. -1 for a bad handle.
int FontGetSize(int font);

int TextDraw(int x, int y, const char* text, unsigned int color, unsigned int edgeColor = 0);
int TextDrawFont(int x, int y, const char* text, unsigned int color, int font,
                 unsigned int edgeColor = 0);
int TextDrawFormat(int x, int y, unsigned int color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int TextDrawFontFormat(int x, int y, unsigned int color, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Width in pixels of the first n bytes of text (never past its end).
int TextWidth(const char* text, int n);
int TextWidthFont(const char* text, int n, int font);
