// The sample tables read through a data archive: status\ packed into
// status.vrx with the game's key reads into exactly the tables the plain
// folder gives.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_layer.h"
#include "archive/archive_writer.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/progress_table.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Every table as bytes, after loading them all: the records hold no
// padding, so equal bytes are equal tables.
std::string LoadAllTables() {
  // Each loader returns 1 for a table it has read, so twelve loaders adding up to 12 means every
  // one of the twelve files was found.
  int (*const loaders[])() = {BlockStatusInit,    UnitStatusInit,      SpecialStatusInit,
                              InfantryStatusInit, ObjectStatusInit,    MissionStatusInit,
                              SpeekStatusInit,    ReferenceStatusInit, PromotionStatusInit,
                              DevelopStatusInit,  TrainingStatusInit,  GameProgressInit};
  int read = 0;
  for (auto load : loaders) read += load();
  EXPECT_EQ(read, 12);
  std::string bytes;
  // The tables are appended in one fixed order, so the strings from the folder and from the
  // archive line up byte for byte.
  auto add = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
  add(BlockStatus, sizeof BlockStatus);
  add(UnitStatus, sizeof UnitStatus);
  add(SpecialStatus, sizeof SpecialStatus);
  add(InfantryStatus, sizeof InfantryStatus);
  add(ObjectStatus, sizeof ObjectStatus);
  add(MissionStatus, sizeof MissionStatus);
  add(SpeekStatus, sizeof SpeekStatus);
  add(ReferenceStatus, sizeof ReferenceStatus);
  add(PromotionStatus, sizeof PromotionStatus);
  add(DevelopStatus, sizeof DevelopStatus);
  add(TrainingStatus, sizeof TrainingStatus);
  add(ProgressTable, sizeof ProgressTable);
  return bytes;
}

using SampleArchive = ReportingTest;

TEST_F(SampleArchive, TablesFromTheArchiveEqualTheFolder) {
  std::vector<ArchiveTreeEntry> entries;
  std::string error;
  // The tree can hold folder entries as well as files, so the size check asks only for at least
  // one entry for each loaded table.
  ASSERT_TRUE(ArchiveTreeFromFolder(std::string(GAMEDATA_DIR) + "/status", &entries, &error))
      << error;
  ASSERT_GE(entries.size(), 12u);
  ArchiveBuildOptions options;
  // The same key that builds the image here is handed to the archive layer before the second load.
  options.key = kArchiveDefaultKey;
  std::vector<uint8_t> image;
  ASSERT_TRUE(ArchiveBuild(entries, options, &image, &error)) << error;

  TempGameDir plain;
  for (const ArchiveTreeEntry& e : entries) {
    // Only file entries are written, which gives a plain folder holding the same files the archive
    // was built from.
    if (!e.isFolder) plain.Write("status/" + e.path, e.bytes);
  }
  // This first load runs with no kit started and no archive layer registered, so it reads straight
  // from the folder.
  std::string fromFolder = LoadAllTables();
  EXPECT_EQ(LogLines(), std::vector<std::string>{});

  TempGameDir packed;  // the archive alone, no status folder beside it
  packed.Write("status.vrx", std::string(image.begin(), image.end()));
  ASSERT_FALSE(packed.Exists("status"));
  // The layer is registered and the kit started before the extension and the key are set, and the
  // second load has only status.vrx to read.
  ArchiveFileLayerRegister();
  KitOptions kit;
  kit.headless = true;
  kit.noAudio = true;
  KitSetOptions(kit);
  ASSERT_EQ(KitStart(), 0);
  ArchiveSetExtension("vrx");
  ArchiveSetKey(kArchiveDefaultKey);
  std::string fromArchive = LoadAllTables();
  KitEnd();
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  EXPECT_TRUE(fromArchive == fromFolder) << "the tables differ";
  // One known cell is checked as text, so the comparison above cannot pass between two loads that
  // went equally wrong.
  EXPECT_STREQ(MissionStatus[0].name, "霧の渡河");
}

}  // namespace
