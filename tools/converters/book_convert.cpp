#include "tools/book_convert.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "shell/error_log.h"
#include "story/page_reader.h"
#include "tools/converters/convert_common.h"

namespace {

bool StartsWith(const char* line, const char* prefix) {
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The letter cells of a laid-out text, joined: colours, sizes and line
// breaks leave nothing behind; an icon stays as its cell holds it, "@" and
// its three characters.
bool Letters(const RichString& rs, std::string* out) {
  bool any = false;
  for (int k = 0; k <= rs.lastIndex && k < RICH_CELL_COUNT; k++) {
    const char* letter = rs.cell[k].text;
    if (letter[0] == '\0') break;
    out->append(letter);
    any = true;
  }
  return any;
}

// One page of the book; nothing for a page without a shown name or text.
void BookPage(const ScenarioPage& page, std::string* out) {
  bool any = false;
  if (page.namePlate && page.nameLayout.cell[0].text[0] != '\0') {
    *out += "【";
    Letters(page.nameLayout, out);
    *out += "】";
    any = true;
  }
  if (Letters(page.mainLayout, out)) any = true;
  // A named page without text ends its line too, so the next page keeps its own.
  if (any) *out += "\r\n";
}

void BookLine(ScenarioPage& page, const char* line, std::string* out) {
  if (StartsWith(line, "main ")) {
    char text[PAGE_MAIN_SIZE];
    if (!ConvertFirstValue(line + 5, text, sizeof text)) return;
    std::memcpy(page.mainText, text, sizeof text);
    StringInit(page.mainLayout);
    StringSet(page.mainLayout, page.mainText);
  } else if (StartsWith(line, "maindelete ")) {
    page.mainText[0] = '\0';
    StringInit(page.mainLayout);
  } else if (StartsWith(line, "name ")) {
    char name[PAGE_NAME_SIZE];
    if (!ConvertFirstValue(line + 5, name, sizeof name)) return;
    std::memcpy(page.name, name, sizeof name);
    StringInit(page.nameLayout);
    StringSet(page.nameLayout, page.name);
  } else if (StartsWith(line, "namedelete ")) {
    page.name[0] = '\0';
    StringInit(page.nameLayout);
  } else if (StartsWith(line, "windowname ")) {
    int shown = 0;
    if (std::sscanf(line + 11, "%d", &shown) == 1) page.namePlate = shown != 0;
  } else if (StartsWith(line, "next ")) {
    // The closing page (the last before "scenarioend ") is not written.
    if (!ScenarioNextIsEnd()) BookPage(page, out);
  }
}

}  // namespace

int BookConvertFile(const char* path) {
  ScenarioReset();
  const std::string output = ConvertOutputPath(path, ".txt");
  ScenarioReader.script = output.empty() ? 0 : FileOpen(path);
  if (ScenarioReader.script == 0 || ScenarioReader.script == -1) {
    ScenarioReader.script = 0;
    ErrorReportFormat("BookConvert シナリオファイルのロードに失敗 %s", path);
    return 0;
  }
  std::string out;
  char line[SCENARIO_LINE_SIZE];
  while (ScenarioLineRead(line) != SCRIPT_LINE_NONE) BookLine(ScenarioCurrentPage, line, &out);
  FileClose(ScenarioReader.script);
  ScenarioReader.script = 0;
  if (!ConvertWrite(output, out)) {
    ConvertReport("BookConvert 台本ファイルの作成に失敗 %s", output.c_str());
    return 0;
  }
  ConvertMessage("%s@n台本コンバートが完了しました", path);
  return 1;
}

int BookConvert() {
  ConvertFolder("scenario\\book", ".sce", "BookConvert",
                [](const char* path) { BookConvertFile(path); });
  return 0;
}
