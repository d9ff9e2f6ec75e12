#include "settings/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::TmpfsMount;
using testing::WriteFile;

using Environment = std::map<std::string, std::string>;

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
  void SetUp() override {
    fs::create_directories(folder.Path() / "portable");
    if (!installed.Mounted() || !provisioned.Mounted()) {
      GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    WriteFile(folder / "provisioned/velmo.ini", "[Execution]\nImmediate=1\n");
    ASSERT_TRUE(installed.MakeReadOnly());
    ASSERT_TRUE(provisioned.MakeReadOnly());
  }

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

TEST_F(SettingsLocationTest, UserConfigFolderFollowsXdgConfigHomeElseHome) {
  const std::string home = folder / "home";
  const std::string from_home = home + "/.config/tarnwick/velmo.ini";
  struct Case {
    const char* what;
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

// Restores one environment variable when it goes.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(SettingsLocationTest, AnInstalledProgramKeepsItsSettingsInAPrivateConfigFolder) {
  const ScopedVariable config_home("XDG_CONFIG_HOME", folder / "config");
  const FixedExecutableLocation executable(folder / "installed/tarnwick");

  SettingsFile settings = SettingsFile::BesideExecutable(executable);
  EXPECT_FALSE(settings.ReadSettingFlag("Execution", "Immediate", false));
  EXPECT_FALSE(fs::exists(folder / "config")) << "a read creates nothing";
  settings.WriteSettingFlag("Execution", "Immediate", true);

  EXPECT_EQ(settings.Path(), folder / "config/tarnwick/velmo.ini");
  EXPECT_EQ(ReadFile(folder / "config/tarnwick/velmo.ini"), "[Execution]\nImmediate=1\n");
  for (const char* created : {"config", "config/tarnwick"}) {
    struct stat info {};
    ASSERT_EQ(::stat((folder / created).c_str(), &info), 0) << created;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << created;
  }
  EXPECT_TRUE(
      SettingsFile::BesideExecutable(executable).ReadSettingFlag("Execution", "Immediate", false));
}

}  // namespace
}  // namespace tarnwick
