// Wraps a file into a compound file, as the tests need it:
//   make_compound IN OUT [--sector 512|4096] [--name NAME] [--beside] [--cut N]
// IN becomes the root's stream NAME (default "Contents"); --beside puts a second small
// stream beside it; --cut drops the last N bytes of the result.
#include "compound/CompoundWriter.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: make_compound IN OUT [--sector 512|4096] [--name NAME] [--beside] [--cut N]\n";
        return 2;
    }
    int shift = 9;
    std::string name = "Contents";
    bool beside = false;
    std::size_t cut = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--sector" && hasValue)
            shift = std::strcmp(argv[++i], "4096") == 0 ? 12 : 9;
        else if (arg == "--name" && hasValue)
            name = argv[++i];
        else if (arg == "--beside")
            beside = true;
        else if (arg == "--cut" && hasValue)
            cut = std::strtoul(argv[++i], nullptr, 10);
        else {
            std::cerr << "make_compound: unknown argument " << arg << "\n";
            return 2;
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make_compound: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<compound::Stream> streams{{name, {std::istreambuf_iterator<char>(in), {}}}};
    if (beside) {
        const std::string text = "Written beside the parameters by another program.";
        streams.push_back({"Notes", {text.begin(), text.end()}});
    }
    compound::Bytes file = compound::Write(streams, shift);
    file.resize(file.size() - std::min(cut, file.size()));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return out ? 0 : 2;
}
