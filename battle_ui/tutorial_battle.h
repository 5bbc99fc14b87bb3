// The scripted tutorial battles.
#pragma once

// The first tutorial battle (mission 100), offered by the progress table's
// tutorial step: the battle's result, 3 back to the title, 4 play it again,
// anything else when it was finished or left.
int TutorialBasic();
