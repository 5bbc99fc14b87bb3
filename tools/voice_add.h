// The voice assignment from scenario\add\voicename.csv and voicefile.csv.
#pragma once

// The title does not use the result.
int VoiceAdd();
