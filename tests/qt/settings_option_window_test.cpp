// The window of a job named with --settings: start-up, the toggles, the file dialog and the close
// all go to that file, never to the velmo.ini beside the program.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "qt/find_control.h"
#include "qt/main_window.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

TEST(SettingsOptionWindowTest, TheWindowReadsAndWritesTheNamedFile) {
  testing::ScriptedWorld world;
  const fs::path& folder = world.folder.Path();
  fs::create_directories(folder / "jobs/nightly/out");
  const std::string job = world.folder / "jobs/nightly/velmo.ini";
  const std::string out = world.folder / "jobs/nightly/out";
  const std::string beside = world.folder / "app/velmo.ini";
  WriteFile(beside, "[Files]\nTarget=" + (world.folder / "app") + "\n");
  WriteFile(job, "[Files]\nTarget=" + out + "\n");
  WriteFile(world.folder / "report.txt", "report");

  const JobSettings job_settings(world.executable, job);
  const Services services{.message_boxes = world.boxes,
                          .open_file_dialog = world.file_dialog,
                          .url_opener = world.opener,
                          .clock = world.clock,
                          .locale = LocaleFormats{},
                          .executable = world.executable,
                          .settings = job_settings,
                          .drives = world.drives};
  TForm1 form(services);
  form.show();
  EXPECT_EQ(form.Logic().State().TargetText(), out);

  QTest::mouseClick(testing::FindControl<QPushButton>(form, "Button6"), Qt::LeftButton);
  EXPECT_EQ(SettingsFile(job).ReadSettingText("Name", "Auto", "absent"), "1");

  world.file_dialog.answer = world.folder / "report.txt";
  QTest::mouseClick(testing::FindControl<QPushButton>(form, "Button2"), Qt::LeftButton);
  ASSERT_EQ(world.file_dialog.requests.size(), 1u);
  // The job's files are near its settings, as a copy job's are near its program.
  EXPECT_EQ(world.file_dialog.requests[0].initial_folder, world.folder / "jobs/nightly/");

  EXPECT_TRUE(form.close());
  EXPECT_EQ(SettingsFile(job).ReadSettingText("Files", "Source", "absent"),
            world.folder / "report.txt");
  EXPECT_EQ(SettingsFile(job).ReadSettingText("Files", "Target", "absent"), out);
  EXPECT_EQ(ReadFile(beside), "[Files]\nTarget=" + (world.folder / "app") + "\n");
  EXPECT_TRUE(world.boxes.shown.empty());
}

}  // namespace
}  // namespace tarnwick
