/*
 * Builds a small release folder on disk and checks which requests ReleaseFiles answers from it.
 * The answer is optional: an empty one means the path belongs to another handler, while a path
 * under Release/ that cannot be served gets a 404.
 */
#include "server/web/release_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace holdem::server {
namespace {

namespace fs = std::filesystem;

struct ReleaseFolder : ::testing::Test {
    ReleaseFolder() {
        // Clears what an aborted earlier run may have left, since the folder's name is the same
        // every time.
        fs::remove_all(base);
        fs::create_directories(folder / "sub");
        write(folder / "release-linux.json", "{\"version\":\"1.1.0\"}");
        write(folder / "sub" / "inner.zip", "inner");
        write(base / "secret.txt", "outside");
        // The link's name lies inside the folder but its target outside, so serving it would
        // expose the outer file.
        fs::create_symlink(base / "secret.txt", folder / "link.txt");
    }
    ~ReleaseFolder() override { fs::remove_all(base); }
    static void write(const fs::path& file, std::string_view text) { std::ofstream(file) << text; }
    static WebRequest get(std::string path) {
        return WebRequest{WebMethod::Get, std::move(path), {}, {}, {}};
    }

    // One folder a test: CTest runs this fixture's tests side by side.
    fs::path base =
        fs::path(::testing::TempDir()) /
        ("release-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Has to stay declared after base, from which it is initialised.
    fs::path folder = base / "releases";
};

TEST_F(ReleaseFolder, ServesOnlyTheFolderFilesListedAtStartAndOnlyToGet) {
    const ReleaseFiles files(folder);
    // Written after files was constructed, so it is missing from the listing and must get a 404
    // although it exists.
    write(folder / "later.zip", "added after start");
    struct Case {
        WebRequest request;
        int status;
    };
    const std::vector<Case> cases{
        {get("Release/release-linux.json"), 200},
        {get("Release/later.zip"), 404},
        {get("Release/sub/inner.zip"), 404},
        {get("Release/sub"), 404},
        {get("Release/../secret.txt"), 404},
        {get("Release/link.txt"), 404},
        {get("Release/"), 404},
        {WebRequest{WebMethod::Post, "Release/release-linux.json", {}, {}, {}}, 404},
    };
    for (const Case& c : cases) {
        const auto answer = files.answer(c.request);
        ASSERT_TRUE(answer.has_value()) << c.request.path;
        EXPECT_EQ(answer->status, c.status) << c.request.path;
    }
    EXPECT_EQ(files.answer(get("Release/release-linux.json"))->body, "{\"version\":\"1.1.0\"}");
    EXPECT_FALSE(files.answer(get("Login/GameState.php"))) << "other paths go to the web API";
}

TEST_F(ReleaseFolder, NoFolderServesNothing) {
    // Without a folder a Release/ path is still answered with 404, not passed on.
    const ReleaseFiles none;
    EXPECT_EQ(none.answer(get("Release/release-linux.json"))->status, 404);
    // A folder that does not exist counts as an empty one and raises no error.
    const ReleaseFiles missing(base / "absent");
    EXPECT_EQ(missing.size(), 0u);
}

} // namespace
} // namespace holdem::server
