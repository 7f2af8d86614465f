#include "platform/ini_file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace dov::platform {
namespace {

// Under Wine this runs on the private-profile functions themselves, which holds Linux to their
// rules.
TEST(IniFile, FollowsTheRulesOfWindowsOnEverySystem) {
    const std::string longPath(250, 'p');
    test::WriteText("a.ini",
                    "; comment\r\n[Other]\r\nLevel=9\r\n[Debug]\r\n  level = 3 \r\n"
                    "LEVEL=4\r\n;Off=1\r\nHex=0x1F\r\nNegative=-2\r\nWords=abc\r\nEmpty=\r\n"
                    "Leading=010 apples\r\nQuoted=\" a \"\r\nFolder=c:\\a ;b\r\nLong=" +
                        longPath + "\r\n");
    const IniFile ini(std::filesystem::absolute("a.ini"));

    const std::pair<const char*, int> integers[] = {{"LEVEL", 3},     {"Off", 7},   {"Hex", 31},
                                                    {"Negative", -2}, {"Words", 0}, {"Empty", 7},
                                                    {"Leading", 10}};
    for (const auto& [key, expected] : integers)
        EXPECT_EQ(ini.Integer("DEBUG", key, 7), expected) << key;

    const std::pair<const char*, std::string> texts[] = {{"Quoted", " a "},
                                                         {"Folder", "c:\\a ;b"},
                                                         {"Empty", ""},
                                                         {"Missing", "fallback"},
                                                         {"Long", longPath}};
    for (const auto& [key, expected] : texts)
        EXPECT_EQ(ini.Text("debug", key, "fallback"), expected) << key;

    EXPECT_EQ(IniFile(std::filesystem::absolute("none.ini")).Integer("DEBUG", "LEVEL", 5), 5);
}

TEST(Paths, AnAccentedNameFromACallerReachesTheDiskAndComesBack) {
    const std::string name = "ch\xE8que.txt";
    ASSERT_TRUE(OpenFile(PathFromNarrow(name), "wb"));
    const std::filesystem::directory_iterator found(".");
    EXPECT_EQ(NarrowFromPath(found->path().filename()), name);
}

TEST(Module, AMissingModuleAnswersNothing) {
    const Module module = Module::Load(LibraryFileName("no_such_library"));
    EXPECT_FALSE(module);
    EXPECT_EQ(module.Symbol<void (*)()>("malloc"), nullptr);
    EXPECT_TRUE(module.Path().empty());
    EXPECT_FALSE(module.Version());
}

#ifdef _WIN32
// The source notifies its application through the source manager that applications load: the
// TWAIN_32.dll of the Windows folder, whatever the build.
TEST(Module, TheSourceManagerIsThatOfTheWindowsFolder) {
    const Module manager = LoadSourceManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(std::filesystem::equivalent(manager.Path(), WindowsFolder() / "TWAIN_32.dll"))
        << manager.Path();
}
#endif

} // namespace
} // namespace dov::platform
