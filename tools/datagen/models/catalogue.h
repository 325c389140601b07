#pragma once
// Every model file of the default data set, by the path the game loads it from.
#include <functional>
#include <string>
#include <vector>

#include "xfile/xfile.h"

namespace models {

enum ModelKind { kModelMap, kModelMesh, kModelActor, kModelCutScene };

struct ModelFile {
    std::string path;  // relative to the data folder, without extension
    ModelKind kind;
    std::function<xfile::File()> build;
};

std::vector<ModelFile> AllModelFiles();

}  // namespace models
