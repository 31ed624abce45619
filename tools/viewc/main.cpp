// viewc <layouts.json> <output.rsrc>: compiles one file of view layouts.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ViewCompiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: viewc <layouts.json> <output.rsrc>\n";
        // Wrong usage exits with 2; failures while reading, compiling or writing exit with 1.
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "viewc: cannot read " << argv[1] << "\n";
            return 1;
        }
        const nlohmann::json layouts = nlohmann::json::parse(in);
        // Compilation finishes before anything is written, so a layout error leaves an existing
        // output file as it was.
        const std::string bytes = ViewCompiler::CompileFile(layouts);
        std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
        // Kept beside the target, so the rename stays within one directory.
        const std::string temporary = std::string(argv[2]) + ".tmp";
        {
            // The inner block closes the stream before the rename, flushing what is still
            // buffered.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            if (!out) {
                std::cerr << "viewc: cannot write " << temporary << "\n";
                return 1;
            }
        }
        std::filesystem::rename(temporary, argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "viewc: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
