// Any bytes as the two event tables of a mission (the events before the
// first form feed, the condition texts after it), read as a battle reads
// them and then tested and acted on an empty world, on a window that is
// already closed so that every scene ends at once: nothing may read or
// write out of bounds, every code and flag must keep its range and every
// string its terminating zero.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/mission/mission_event.h"
#include "battle/units/unit.h"
#include "platform/script_driver.h"
#include "tests/fuzz/battle_fuzz_world.h"

namespace {

constexpr int kMission = 1;

void Check(bool ok) {
  if (!ok) abort();
}

bool Terminated(const char* s, size_t size) { return std::memchr(s, 0, size) != nullptr; }

void CheckEvents() {
  for (int n = 0; n < EVENT_COUNT; n++) {
    const EventRecord& e = EventTable[n];
    Check(e.number == n && e.on <= 1 && e.inert <= 1 && e.fired >= 0);
    for (int s = 0; s < EVENT_STRINGS; s++) {
      Check(Terminated(e.condStrings[s], EVENT_STRING_SIZE) &&
            Terminated(e.actStrings[s], EVENT_STRING_SIZE));
    }
  }
  for (const RequestRecord& r : RequestTable) Check(r.on <= 1 && (r.kind == 0 || r.kind == 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (battle_fuzz::Enter(true)) std::filesystem::create_directories("status/event");
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, '\f', size));
  const size_t first = split ? static_cast<size_t>(split - data) : size;
  battle_fuzz::WriteInput("status/event/0001e.csv", data, first);
  battle_fuzz::WriteInput("status/event/0001r.csv", split ? split + 1 : data,
                          split ? size - first - 1 : 0);

  UnitDeleteAll();
  BattleState.result = 0;
  BattleState.mode = MODE_FREE;
  EventLoad(kMission);
  CheckEvents();
  for (const EventRecord& e : EventTable) EventConditionTest(&e);
  EventRunStart();
  for (int frame = 0; frame < 3; frame++) EventCheck();
  EventRunVictory();
  CheckEvents();
  return 0;
}

// The two tables with every condition and action word, as a mission has them.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  seeds->push_back(
      "番号,オン,条件,値,値,値,値,行動,値,値,値,値,遅延\r\n"
      "0,1,開始前,,,,,現在時刻,6,0\r\n"
      "1,1,開始前,,,,,制限時間,0,12\r\n"
      "2,1,開始前,,,,,天候,晴れ\r\n"
      "3,1,開始前,,,,,BGM停止\r\n"
      "4,1,開始前,,,,,ブラックイン\r\n"
      "10,1,所属全滅,敵軍,,,,勝利\r\n"
      "11,1,所属全滅,自軍,,,,敗北\r\n"
      "12,1,タイムアップ,,,,,敗北\r\n"
      "13,1,拠点索敵,ft01,,,,条件確認\r\n"
      "14,1,ユニット進入,fp,17_22,0_29,,天候,雨\r\n"
      "15,1,拠点制圧,ft02,自軍,,,士気増減,fp,20\r\n"
      "16,1,時刻指定,6,1,,,イベントオン,17,18\r\n"
      "17,0,イベント,16,,,,シナリオ,scenario\\script\\m01_hold,,,,60\r\n"
      "18,0,選択肢,1,1,,,撤退,fp\r\n"
      "19,1,ユニット撃破,e01,,,,撤退,e04\r\n"
      "20,1,勝利後,,,,,作戦完了\r\n"
      "21,1,敗北後,,,,,作戦失敗\r\n"
      "22,1,イベントAND,17,18,,,イベントオフ,23\r\n"
      "23,1,イベントOR,19,22,,,行動変化,e,侵略型\r\n"
      "24,1,所属範囲進入,自軍,0_8,0_8,,ユニット変更,e01,e99,1\r\n"
      "25,1,オブジェクト破壊,ob,,,,条件オン,1,2\r\n"
      "26,1,所属全制圧,敵軍,,,,条件オフ,0\r\n"
      "27,1,なし,,,,,ユニット全消去\r\n"
      "\f"
      "番号,オン,種類,内容\r\n"
      "0,1,勝利条件,敵部隊の全滅\r\n"
      "1,1,勝利条件,６時８分まで渡河地点を守り抜く@n（敵部隊は撤退する）\r\n"
      "2,1,敗北条件,自軍部隊の全滅\r\n");
}
