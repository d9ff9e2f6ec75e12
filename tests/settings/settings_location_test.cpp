/*
 * Checks which velmo.ini a program uses: the one beside its executable, or one under the user's
 * configuration folder when the program is installed or its folder takes no new file, and no
 * velmo.ini is there already. Most checks hand LocateSettingsFile or UserConfigFolder a map of
 * variables through ReaderOf, so the process's own environment plays no part. Those that go
 * through SettingsFile::BesideExecutable, which is given no reader, set the real variable with a
 * ScopedVariable first. The fixture's tests need read-only mounts and skip without them, while the
 * installed-tree test works in ordinary writable folders.
 */
#include "settings/settings_location.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <span>

#include "settings/settings_file.h"
#include "support/test_support.h"
#include "version.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::TmpfsMount;
using testing::WriteFile;

using Environment = std::map<std::string, std::string>;

// The reader holds a reference to the map, not a copy, so the map must outlive it. An absent name
// gives nullopt, while a name set to "" gives an empty string, so tests can tell unset from empty.
EnvironmentReader ReaderOf(const Environment& environment) {
  return [&environment](const char* name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };
}

// Job folders of the three kinds: one the user can write, and two read-only mounts (which
// refuse root too), one of them holding a velmo.ini put there beforehand.
class SettingsLocationTest : public ::testing::Test {
 protected:
  // Both mounts are already made when this runs, as they are members. A skip here also keeps the
  // test body from running, so the tests may take the mounts for granted.
  void SetUp() override {
    fs::create_directories(folder.Path() / "portable");
    if (!installed.Mounted() || !provisioned.Mounted()) {
      GTEST_SKIP() << "needs a tmpfs, which only root on Linux may mount";
    }
    // The file has to be written before the mount turns read-only, since after that the test could
    // not put it there either.
    WriteFile(folder / "provisioned/velmo.ini", "[Execution]\nImmediate=1\n");
    ASSERT_TRUE(installed.MakeReadOnly());
    ASSERT_TRUE(provisioned.MakeReadOnly());
  }

  // Declared before the mounts because their initialisers call folder.Path(). Members are
  // destroyed in reverse order, so both mounts go before the folder that contains them.
  TempFolder folder;
  TmpfsMount installed{folder.Path() / "installed"};
  TmpfsMount provisioned{folder.Path() / "provisioned"};
};

TEST_F(SettingsLocationTest, BesideTheExecutableUnlessItsFolderRefusesWritesAndHoldsNone) {
  const Environment environment{{"XDG_CONFIG_HOME", folder / "config"}, {"HOME", folder / "home"}};
  struct Case {
    const char* executable;
    std::string expected;
    bool in_user_config;
  };
  // The two read-only folders differ only in the velmo.ini: "installed" has none and is sent to
  // config/tarnwick, while "provisioned" keeps its own file although it cannot be written.
  const Case cases[] = {
      {"portable/tarnwick", folder / "portable/velmo.ini", false},
      {"installed/tarnwick", folder / "config/tarnwick/velmo.ini", true},
      {"provisioned/tarnwick", folder / "provisioned/velmo.ini", false},
      // A folder that is gone keeps its own path, so a failed write names the job's file.
      {"missing/tarnwick", folder / "missing/velmo.ini", false},
  };
  for (const Case& c : cases) {
    const SettingsLocation location =
        LocateSettingsFile(folder / c.executable, ReaderOf(environment));
    EXPECT_EQ(location.path, c.expected) << c.executable;
    EXPECT_EQ(location.in_user_config, c.in_user_config) << c.executable;
  }
  // Looking creates nothing.
  EXPECT_FALSE(fs::exists(folder / "config"));
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

// Every case asks for the program in the read-only "installed" folder, which holds no velmo.ini,
// so the lookup has to go on to the user's folder and the variables alone decide the path.
TEST_F(SettingsLocationTest, UserConfigFolderFollowsXdgConfigHomeElseHome) {
  const std::string home = folder / "home";
  const std::string from_home = home + "/.config/tarnwick/velmo.ini";
  struct Case {
    const char* what;
    // nullopt leaves the variable out of the map, whereas "" puts it in with an empty value; both
    // must fall back to HOME.
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"set", folder / "config", home, folder / "config/tarnwick/velmo.ini"},
      {"set with a trailing slash", folder / "config/", home, folder / "config/tarnwick/velmo.ini"},
      {"unset", std::nullopt, home, from_home},
      {"empty", "", home, from_home},
      {"relative, so ignored", "config", home, from_home},
      {"unset, HOME with a trailing slash", std::nullopt, home + "/", from_home},
  };
  for (const Case& c : cases) {
    Environment environment;
    if (c.xdg_config_home) environment["XDG_CONFIG_HOME"] = *c.xdg_config_home;
    if (c.home) environment["HOME"] = *c.home;
    EXPECT_EQ(LocateSettingsFile(folder / "installed/tarnwick", ReaderOf(environment)).path,
              c.expected)
        << c.what;
  }
}

TEST_F(SettingsLocationTest, AnInstalledProgramKeepsItsSettingsInAPrivateConfigFolder) {
  // BesideExecutable takes only the executable's location, so the folder is passed through the
  // process's real environment for the length of this test.
  const testing::ScopedVariable config_home("XDG_CONFIG_HOME", folder / "config");
  const FixedExecutableLocation executable(folder / "installed/tarnwick");

  SettingsFile settings = SettingsFile::BesideExecutable(executable);
  EXPECT_FALSE(settings.ReadSettingFlag("Execution", "Immediate", false));
  EXPECT_FALSE(fs::exists(folder / "config")) << "a read creates nothing";
  settings.WriteSettingFlag("Execution", "Immediate", true);

  EXPECT_EQ(settings.Path(), folder / "config/tarnwick/velmo.ini");
  EXPECT_EQ(ReadFile(folder / "config/tarnwick/velmo.ini"), "[Execution]\nImmediate=1\n");
  // Both levels are missing before the write, so each must be created with exactly 0700, open to
  // the owner alone.
  for (const char* created : {"config", "config/tarnwick"}) {
    EXPECT_EQ(fs::status(folder / created).permissions(), fs::perms(0700)) << created;
  }
  // A fresh lookup, now that the file exists, must come to the same place. The default is false,
  // so true can only have come from the file.
  EXPECT_TRUE(
      SettingsFile::BesideExecutable(executable).ReadSettingFlag("Execution", "Immediate", false));
}

// Trees as cmake --install makes them under any prefix or DESTDIR, in folders this test may
// write (so root may write /usr/bin): the installed program still keeps its settings in the
// user's folder, unless an administrator put a velmo.ini beside it.
TEST(InstalledProgramTest, KeepsItsSettingsInTheUsersFolderUnlessOneIsBesideIt) {
  TempFolder folder;
  const std::string our_entry = std::string("share/applications/") + kApplicationId + ".desktop";
  for (const std::string tree : {"usr/", "provisioned/", "jobs/"}) {
    fs::create_directories(folder.Path() / tree / "bin");
    fs::create_directories(folder.Path() / tree / "share/applications");
  }
  // An empty entry is enough: its name under share/applications, beside bin, marks the tree as
  // this program's. The executables themselves are never created here.
  WriteFile(folder / ("usr/" + our_entry), "");
  WriteFile(folder / ("provisioned/" + our_entry), "");
  WriteFile(folder / "provisioned/bin/velmo.ini", "[Execution]\nImmediate=1\n");
  // Some other program's tree: a copy job put in its bin folder is still a copy job.
  WriteFile(folder / "jobs/share/applications/org.example.other.desktop", "");

  const std::string config = folder / "config";
  // Both variables name the same folder, so one table of expected paths serves Linux and Windows.
  const Environment environment{{"XDG_CONFIG_HOME", config}, {"APPDATA", config}};
  struct Case {
    const char* executable;
    bool installed;
    std::string expected;
    bool in_user_config;
  };
  const Case cases[] = {
      {"usr/bin/tarnwick", true, folder / "config/tarnwick/velmo.ini", true},
      {"provisioned/bin/tarnwick", true, folder / "provisioned/bin/velmo.ini", false},
      {"jobs/bin/tarnwick", false, folder / "jobs/bin/velmo.ini", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInstalledProgram(folder / c.executable), c.installed) << c.executable;
    const SettingsLocation location =
        LocateSettingsFile(folder / c.executable, ReaderOf(environment));
    EXPECT_EQ(location.path, c.expected) << c.executable;
    EXPECT_EQ(location.in_user_config, c.in_user_config) << c.executable;
    // Compared with in_user_config, not with c.installed: for provisioned/bin/tarnwick
    // IsInstalledProgram is true, yet location.installed is false because the velmo.ini beside it
    // wins.
    EXPECT_EQ(location.installed, c.in_user_config) << c.executable;
  }

  const testing::ScopedVariable config_home(testing::kPosix ? "XDG_CONFIG_HOME" : "APPDATA",
                                            config);
  SettingsFile settings =
      SettingsFile::BesideExecutable(FixedExecutableLocation(folder / "usr/bin/tarnwick"));
  settings.WriteSettingFlag("Name", "Auto", true);
  // Only the first six characters, the length of "[Name]", are compared, because the line ending
  // after them is CR LF on Windows and LF on Linux.
  EXPECT_EQ(ReadFile(folder / "config/tarnwick/velmo.ini").substr(0, 6), "[Name]");
  EXPECT_FALSE(fs::exists(folder.Path() / "usr/bin/velmo.ini"));
}

struct ConfigFolderCase {
  const char* what;
  Environment environment;
  std::string expected;  // empty: the system's own, whatever it is
};

TEST(UserConfigFolderTest, ComesFromTheEnvironmentWhereItSaysSo) {
  const std::string home = testing::Native("/home/ada");
  const std::string app_data = "C:\\Users\\Ada\\AppData\\Roaming";
  // Both tables are built on either system, but the loop below runs only the one that fits. In the
  // HOME case "/home/ada/" must give "/home/ada/.config", without a doubled slash.
  const ConfigFolderCase linux_cases[] = {
      {"XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", "/etc/ada"}, {"HOME", home}}, "/etc/ada"},
      {"a relative XDG_CONFIG_HOME is ignored",
       {{"XDG_CONFIG_HOME", "config"}, {"HOME", home}},
       "/home/ada/.config"},
      {"HOME", {{"HOME", home + "/"}}, "/home/ada/.config"},
  };
  const ConfigFolderCase windows_cases[] = {
      {"APPDATA", {{"APPDATA", app_data}, {"HOME", "C:\\home"}}, app_data},
      {"a relative APPDATA is the system's business", {{"APPDATA", "AppData"}}, ""},
      {"no APPDATA", {}, ""},
  };
  for (const ConfigFolderCase& c : testing::kPosix
                                       ? std::span<const ConfigFolderCase>(linux_cases)
                                       : std::span<const ConfigFolderCase>(windows_cases)) {
    const std::string folder = UserConfigFolder(ReaderOf(c.environment));
    // The system's own folder differs from one machine and user to the next, so all that can be
    // asked of it is an absolute path. A relative APPDATA such as "AppData" would fail this if it
    // were passed through.
    if (c.expected.empty()) {
      EXPECT_TRUE(IsAbsolutePath(folder)) << c.what << ": " << folder;
    } else {
      EXPECT_EQ(folder, c.expected) << c.what;
    }
  }
}

// Windows keeps a program's files in a folder its users may not write, as Linux does.
TEST(SettingsLocationWindowsTest, AProgramInAFolderThatTakesNoNewFileKeepsItsSettingsInAppData) {
  if (testing::kPosix) GTEST_SKIP() << "%APPDATA% is Windows'; Linux's own test is above";
  TempFolder folder;
  fs::create_directories(folder.Path() / "installed");
  // Kept as a named object so that it lasts through the lookup below. Where the folder cannot be
  // made to refuse new files, the test skips and gives the reason.
  const testing::FolderTakingNoNewFiles installed(folder / "installed");
  if (!installed.Made()) GTEST_SKIP() << installed.Reason();
  const Environment environment{{"APPDATA", folder / "roaming"}};
  const SettingsLocation location =
      LocateSettingsFile(folder / "installed/tarnwick.exe", ReaderOf(environment));
  EXPECT_EQ(location.path, folder / "roaming/tarnwick/velmo.ini");
  EXPECT_TRUE(location.in_user_config);
}

}  // namespace
}  // namespace tarnwick
