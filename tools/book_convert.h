// The converter of every scenario\book\*.sce script into a plain-text script book.
#pragma once

// The title does not use the result.
int BookConvert();
