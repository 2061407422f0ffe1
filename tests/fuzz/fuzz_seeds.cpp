// fuzz_seeds.cpp - writes a libFuzzer seed corpus: one file per SELECTOR:FILE argument, the
// selector byte followed by the file's bytes.
//   fuzz_seeds FOLDER SELECTOR:FILE...

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER SELECTOR:FILE...\n");
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        char *path = nullptr;
        const long selector = std::strtol(argv[i], &path, 10);
        std::ifstream in(path + 1, std::ios::binary);
        if (*path != ':' || !in) {
            std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", argv[i]);
            return 1;
        }
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i - 1), std::ios::binary);
        out.put(static_cast<char>(selector));
        out << in.rdbuf();
        if (!out) {
            std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
