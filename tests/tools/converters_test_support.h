// The converters' tests: a fresh game folder with the faces and the
// background the sample sources name, the converters' messages recorded
// instead of shown, and the files compared byte for byte.
#pragma once

#include <string>
#include <vector>

#include "tests/story/story_test_support.h"

class ConverterTest : public StoryTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The messages (results and refusals alike) shown since SetUp (or the
  // last Take), then forgotten.
  static std::vector<std::string> TakeMessages();
  // Reads the script page by page to its end as the player does: the
  // reports it made ("" none); texts (when given) receives each page's text.
  std::vector<std::string> ReadBack(const char* gamePath,
                                    std::vector<std::string>* texts = nullptr);
  // "\n" to CR LF.
  static std::string Crlf(const std::string& text) { return CrLf(text); }
};
