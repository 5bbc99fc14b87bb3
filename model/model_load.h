// The load road: a model file read whole through the file layer (so a file
// inside a data archive loads like a plain one), handed to the MV1 reader,
// and the first instance built on the new base. Game code calls
// ModelFileLoad (model/model.h).
//
// Paths are game paths (Shift-JIS, '\' or '/' between names, relative to
// the working folder). A model's folder is kept absolute, as the working
// folder followed by the model's own folders; a path below the working
// folder is opened by its relative form again, so that archives standing
// for its folders are found.
#pragma once

#include <string>

// Splits a model path into its file name without folder and extension and
// its absolute folder (without a closing separator). A path without '\',
// '/' or ':' lies in the working folder.
void ModelPathSplit(const char* path, std::string* fileName, std::string* folder);

// The absolute form of a path: a relative path is taken from the folder
// (itself absolute, or relative to the working folder; null or empty: the
// working folder), "." and ".." resolved.
std::string ModelFullPathBuild(const char* path, const char* folder);

// The path by which the file layer opens an absolute path: relative to the
// working folder when it lies below it, else unchanged.
std::string ModelDataPath(const std::string& fullPath);

// Reads the file and builds the instance on the base read from it. 0, or -1
// (with a log line for a file that cannot be read or built; a file the MV1
// reader refuses as not its own fails silently).
int ModelLoadFromFile(int instanceHandle, const char* path, const char* folder,
                      const char* fileName);
