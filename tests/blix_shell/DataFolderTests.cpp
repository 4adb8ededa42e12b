// Where blix writes when its program folder is read-only, and where it then
// reads the files it wrote.
#include "DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace blix {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder in the temp directory, holding a program folder with media/Light
// inside it. Because the tests change XDG_DATA_HOME and HOME, the fixture saves both first and
// TearDown puts them back.
class DataFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time apart.
        // remove_all first clears anything left by an earlier run that had the same id.
        root = fs::temp_directory_path() / ("blix-data-folder-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "program" / "media" / "Light");
        // The trailing slash matters: the folder functions take and return slash-ended strings,
        // and the tests compare them exactly, as when choose_data_folder hands the program folder
        // back unchanged.
        program = (root / "program").string() + "/";
        // A variable that is not set is saved as an empty string, so restore unsets it rather than
        // setting it to empty.
        saved_xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    }
    void TearDown() override
    {
        restore("XDG_DATA_HOME", saved_xdg);
        restore("HOME", saved_home);
        // Resets the data folders to empty so the next test does not inherit those set by
        // SavesGoBelowTheDataFolderAndItsCopiesAreReadFirst.
        Set_Data_Folders("", "");
        fs::remove_all(root);
    }
    static void restore(const char* name, const std::string& value)
    {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    fs::path root;
    std::string program, saved_xdg, saved_home;
};

// XDG_DATA_HOME is used only when it is absolute, and its trailing slash is not doubled. Otherwise
// the folder is HOME/.local/share, and zeraded/<name>/ is added below either one.
TEST_F(DataFolders, TheUsersFolderFollowsXdgThenHome)
{
    setenv("HOME", "/home/ana", 1);
    setenv("XDG_DATA_HOME", "/srv/data/", 1);
    EXPECT_EQ(user_data_folder("blix"), "/srv/data/zeraded/blix/");
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(user_data_folder("blix"), "/home/ana/.local/share/zeraded/blix/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(user_data_folder("plinkadex"), "/home/ana/.local/share/zeraded/plinkadex/");
}

// A program folder that can be written is returned as it is, and the user folder is not created.
// Otherwise the user folder is created and returned. If it cannot be made because a regular file
// sits in its path, the result is an empty string.
TEST_F(DataFolders, AWritableProgramFolderIsTheDataFolderElseTheUsersIsMade)
{
    const std::string user = (root / "user" / "zeraded" / "blix").string() + "/";
    EXPECT_EQ(choose_data_folder(program, user), program);
    EXPECT_FALSE(fs::exists(user));
    // A program folder that cannot be written (here: one that is not there).
    const std::string gone = (root / "gone").string() + "/";
    EXPECT_EQ(choose_data_folder(gone, user), user);
    EXPECT_TRUE(fs::is_directory(user));
    // Masking with perms::all drops the sticky and set-id bits, so the check is that only the
    // owner has read, write and search access (0700).
    EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all);
    std::ofstream(root / "file") << "x";
    EXPECT_EQ(choose_data_folder(gone, (root / "file" / "blix").string()), "") << "nowhere to write";
}

// media_home looks for media/ first beside the program, then under share/games in place of
// lib/games, and falls back to the program's folder when neither exists.
TEST_F(DataFolders, TheMediaAreBesideTheProgramElseInTheInstallsGamesDataFolder)
{
    // An install: the program in P/lib/games/zeraded/blix/, its media in
    // P/share/games/zeraded/blix/media/.
    const std::string installed = (root / "P" / "lib" / "games" / "zeraded" / "blix").string() + "/";
    const std::string share = (root / "P" / "share" / "games" / "zeraded" / "blix").string() + "/";
    fs::create_directories(installed);
    EXPECT_EQ(media_home(installed), installed) << "no media anywhere: the program's folder is named";
    fs::create_directories(share + "media");
    EXPECT_EQ(media_home(installed), share);
    // The build tree: media/ beside the program wins.
    fs::create_directories(installed + "media");
    EXPECT_EQ(media_home(installed), installed);
}

TEST_F(DataFolders, SavesGoBelowTheDataFolderAndItsCopiesAreReadFirst)
{
    const std::string data = (root / "data").string() + "/";
    const std::string light = program + "media/Light/level01.light";
    std::ofstream(light) << "shipped";

    // When the data folder and the program folder are the same, both paths stay unchanged.
    Set_Data_Folders(program, program);
    EXPECT_EQ(Path_To_Write(light), light) << "a writable program folder keeps its own files";
    EXPECT_EQ(Path_To_Read(light), light);

    Set_Data_Folders(program, data);
    EXPECT_EQ(Path_To_Read(light), light) << "nothing saved yet: the shipped file";
    const std::string target = Path_To_Write(light);
    // The part of the path below the program folder is repeated below the data folder, and the
    // missing folders on the way (media/Light) are created.
    EXPECT_EQ(target, data + "media/Light/level01.light");
    EXPECT_TRUE(fs::is_directory(data + "media/Light"));
    std::ofstream(target) << "edited";
    // Once the copy exists, reading goes to it rather than to the shipped file.
    EXPECT_EQ(Path_To_Read(light), target);
    // Paths outside the program folder, or climbing out of it, are left alone.
    EXPECT_EQ(Path_To_Write("/etc/passwd"), "/etc/passwd");
    // The ".." parts are not resolved; the path is returned exactly as given.
    EXPECT_EQ(Path_To_Write(program + "media/../../outside"), program + "media/../../outside");
}

} // namespace
} // namespace blix
