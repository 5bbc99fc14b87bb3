// Until special weapons, their scenes and the direct-control buttons are
// built: no special weapon can be fired and no button is pressed.

#include "battle/operation_btn.h"
#include "battle/special_scene.h"
#include "battle/special_weapon.h"
#include "battle/unit.h"

// Every special-weapon query here refuses and every scene call does nothing. SpecialUsable and
// SpecialCheckTargetUnit answer 0, and UnitSpecial fires nothing. The scene, camera, pose and line
// calls return at once. The operation buttons live in a table that OperationBtnInit only resets to
// value-initialised records, and update and draw leave it untouched. Callers can keep their usual
// order of calls and still see no firing, no cut-in and no pressed button.
OperationBtnRecord OperationBtn[OPERATION_BUTTONS];

int SpecialUsable(const UnitDataRecord*, int) { return 0; }
// Drops the pending special number to -1, as the firing in special_weapon.cpp also does on its way
// out, so no request stays set. It returns 0: nothing was fired.
int UnitSpecial(UnitDataRecord* unit) {
  unit->special = -1;
  return 0;
}
void SpecialSceneFight(UnitDataRecord*) {}
void SpecialSceneValcan(UnitDataRecord*) {}
void SpecialSceneCanon(UnitDataRecord*) {}
void SpecialSceneGrenade(UnitDataRecord*) {}
void SpecialSceneRifle(UnitDataRecord*) {}
void SpecialSceneCluster(UnitDataRecord*) {}
void SpecialSceneThunder(UnitDataRecord*) {}
void SpecialSceneCombo(UnitDataRecord*) {}
void SpecialSceneShield(UnitDataRecord*) {}
void SpecialSceneAfter(UnitDataRecord*) {}
int SpecialCheckTargetUnit(const UnitDataRecord*) { return 0; }
void UnitPoseCopy(const UnitDataRecord*, UnitDataRecord*) {}
void UnitPoseHold(UnitDataRecord*) {}
void UnitFacePoint(UnitDataRecord*, Vec3) {}
void UnitFaceEachOther(UnitDataRecord*, UnitDataRecord*) {}
void SceneCameraStep(float) {}
void SceneCameraAim(const UnitDataRecord*, float, float, float, float, float) {}
void SceneCameraSnap(const UnitDataRecord*, float, float, float, float) {}
void SceneCameraSnapPoint(float, float, float, float, float, float, float) {}
void SpecialLineSet(const UnitDataRecord*, RichString*) {}
void SpecialSceneOverlayDisp(const UnitDataRecord*, RichString*) {}
void OperationBtnInit() {
  for (OperationBtnRecord& b : OperationBtn) b = OperationBtnRecord{};
}
void OperationBtnUpdate() {}
void OperationBtnDraw() {}
