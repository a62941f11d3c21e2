/*
 * Turns each table layout into one JSON scene file below the assets folder. The arguments settle a
 * single Look first, which goes with every layout to table_scene_text, and the text that comes
 * back is written as it stands. Exit code 2 means bad arguments, 1 a file that could not be
 * written; the layouts before that one are then already replaced on disk.
 */
#include "tools/scenes/table_layouts.h"
#include "tools/scenes/table_scene.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

// holdem-scene-gen ASSETS_DIR [--preview=hand|squeeze|watching|betting|runout|showdown]: writes the four
// table scenes into ASSETS_DIR/scenes/. A preview fills them in by hand to be pictured; never commit one.
int main(int argc, char** argv) {
    using holdem::scenes::Look;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr,
                     "usage: %s ASSETS_DIR [--preview=hand|squeeze|watching|betting|runout|showdown]\n",
                     argv[0]);
        return 2;
    }
    Look look = Look::AsLoaded;
    if (argc == 3) {
        const std::string_view option = argv[2];
        if (option == "--preview=hand")
            look = Look::Hand;
        else if (option == "--preview=squeeze")
            look = Look::Squeeze;
        else if (option == "--preview=watching")
            look = Look::Watching;
        else if (option == "--preview=betting")
            look = Look::Betting;
        else if (option == "--preview=runout")
            look = Look::RunOut;
        else if (option == "--preview=showdown")
            look = Look::Showdown;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[2]);
            return 2;
        }
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "scenes";
    std::filesystem::create_directories(folder);
    for (const auto& layout : holdem::scenes::table_layouts()) {
        // A preview gets the same file names, so it replaces the normal scenes until a run without
        // the option.
        const auto path = folder / (layout.scene + ".json");
        // Binary mode keeps plain newlines on Windows too.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << holdem::scenes::table_scene_text(layout, look);
        // A failed open leaves the stream failed as well, so this one test covers both.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
