// Reading written fixtures back and comparing a ModelBase with the
// description it was written from.
#pragma once

#include <string>

#include "model/model_base.h"
#include "model/mv1_writer.h"

// ModelFileRead over a file held in a string.
int ReadModelFile(const std::string& file, const char* folder = nullptr);

// Every record of the base against the description, within the precision
// of the options' encodings; change bits against the writer's numbering.
// A base the reader alone made has no instance and no texture images; a
// loaded one has its instances and an image per texture.
void ExpectModelMatches(const Mv1ModelDesc& desc, const Mv1WriteOptions& options,
                        const ModelBase& base, int instances = 0);
