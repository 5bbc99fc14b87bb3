// The converter of every scenario\text\*.txt source into a scenario script.
#pragma once

// The title does not use the result.
int TextConvert();
