// datagen DIR           writes the default data set into DIR
// datagen --verify DIR  checks that DIR holds every file the game loads, in the right format
#include <cstring>
#include <iostream>

#include "registry.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--verify") == 0) {
        int problems = datagen::Verify(argv[2], std::cerr);
        if (problems == 0) return 0;
        std::cerr << "datagen: " << problems << " problem(s) in " << argv[2] << "\n";
        return 1;
    }
    if (argc == 2 && argv[1][0] != '-') return datagen::Generate(argv[1], std::cerr) ? 0 : 1;
    std::cerr << "usage: datagen DIR | datagen --verify DIR\n";
    return 2;
}
