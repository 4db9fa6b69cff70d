// gearduel-audio-gen: renders the game's music and sound effects from their recipes.
//   gearduel-audio-gen [OUT_DIR]     writes OUT_DIR/Bundle/Music/... (default: the content folder)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/WavFile.h"
#include "tools/audio-gen/Recipes.h"

// Recipes run one after another and the first one that cannot be written ends the program with 1,
// so files written before it stay on disk and later ones are not rendered.
int main(int argc, char** argv) {
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: gearduel-audio-gen [OUT_DIR]\n");
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : GD_SOURCE_CONTENT_DIR;
    for (const auto& recipe : audiogen::Recipes()) {
        const auto samples = recipe.render();
        const std::string bytes = gd::EncodeWav16(samples, audiogen::kRate, 1);
        const auto path = root / recipe.path;
        // The error code form does not throw; if the folder could not be made, opening the file
        // fails and the check after the write reports it.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "gearduel-audio-gen: cannot write %s\n", path.string().c_str());
            return 1;
        }
        // With one channel, each sample is one frame, so the count divided by the rate is the
        // length in seconds.
        std::printf("%s  %.2f s\n", path.string().c_str(),
                    static_cast<double>(samples.size()) / audiogen::kRate);
    }
    return 0;
}
