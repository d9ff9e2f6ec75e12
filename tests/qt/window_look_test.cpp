// How the window reads: contrast of every text under a light and a dark desktop palette,
// captions that fit with whatever fonts are installed, and what screen readers are told.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <memory>

#include "qt/directory_list.h"
#include "qt/find_control.h"
#include "qt/main_window.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QRgb color) {
  // Undoes the sRGB curve for one channel: 128 is 0.502 of full scale, but gives only about 0.216
  // of full light.
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(color)) + 0.7152 * channel(qGreen(color)) +
         0.0722 * channel(qBlue(color));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Measured {
  double ratio = 0;
  QRgb text = 0;
  QRgb background = 0;
};

// The commonest colour of `area` is taken as the background, and the pixel farthest from it
// as the text.
Measured Measure(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // Forcing alpha to opaque makes pixels that differ only in alpha count as one colour. QRect's
    // bottom() and right() are the last pixels inside, hence the <= in both loops.
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  }
  Measured measured;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      measured.background = it.key();
    }
  }
  // The background is among the counted colours too, so a blank area measures 1. An empty area
  // leaves the ratio at 0. Either fails the contrast check instead of passing unnoticed. Smoothed
  // edge pixels lie between the two colours, so the farthest pixel comes from the solid part of a
  // letter.
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const double ratio = Contrast(it.key(), measured.background);
    if (ratio > measured.ratio) {
      measured.ratio = ratio;
      measured.text = it.key();
    }
  }
  return measured;
}

// A dark desktop palette, as dark themes set it.
QPalette DarkPalette() {
  QPalette palette;
  const QColor window(0x35, 0x35, 0x35);
  const QColor text(0xF0, 0xF0, 0xF0);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::red);
  // The bevel shades derive from the window colour: lighter(150) takes the grey 53 to about 79,
  // and darker(150) to about 35.
  palette.setColor(QPalette::Light, window.lighter(150));
  palette.setColor(QPalette::Midlight, window.lighter(125));
  palette.setColor(QPalette::Mid, window.darker(120));
  palette.setColor(QPalette::Dark, window.darker(150));
  palette.setColor(QPalette::Shadow, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, window);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
  // Has to follow the calls above: setColor without a group sets the role for the disabled group
  // as well, and would overwrite this grey.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  }
  return palette;
}

// The desktop's palette for one test, as a theme would set it.
class PaletteScope {
 public:
  // The old palette is saved in the initializer list, before the body replaces it. The palette
  // belongs to the whole application, so without the restore in the destructor later tests would
  // run under this one.
  explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~PaletteScope() { QApplication::setPalette(saved_); }
  // A copy would restore the palette a second time, at the end of its own life.
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  QPalette saved_;
};

// The window expanded, on a job with a long source and a target folder with subfolders.
class WindowLookTest : public ::testing::Test {
 protected:
  // The folders and the settings file have to exist before Open, because the window takes its
  // source and target from them at start-up.
  WindowLookTest() {
    for (const char* name : {"subfolder-alpha", "subfolder-beta"}) {
      fs::create_directories(world_.folder.Path() / "out" / name);
    }
    // canonical() resolves symbolic links, so a temporary folder reached through one still
    // compares equal to the path the folder list reports. It fails on a path that does not exist,
    // so the folders are created first.
    out_ = fs::canonical(world_.folder.Path() / "out").string();
    testing::WriteFile(world_.folder / "app/velmo.ini",
                       "[Files]\nSource=" + out_ + "/quarterly report.txt\nTarget=" + out_ + "\n");
  }

  // Call this before Control or InWindow, which both use form_. The click on Button3 expands the
  // window, and processEvents lets the resulting layout and paint events run before anything is
  // measured.
  TForm1& Open() {
    form_ = std::make_unique<TForm1>(services_);
    form_->show();
    QTest::mouseClick(Control("Button3"), Qt::LeftButton);
    QApplication::processEvents();
    return *form_;
  }

  template <typename T = QWidget>
  T* Control(const char* name) {
    return testing::FindControl<T>(*form_, name);
  }

  // `area` of `control` in the window's coordinates.
  QRect InWindow(QWidget* control, const QRect& area) {
    // Only the corner is translated. The size stays as it is, since widgets in one window share a
    // scale.
    return {control->mapTo(form_.get(), area.topLeft()), area.size()};
  }

  testing::ScriptedWorld world_;
  FixedDriveList drives_{{{"/", "System"}}};
  // The order of these members matters: services_ is built from world_ and drives_, so both come
  // first. form_ comes after them and is therefore destroyed before the services it was given.
  Services services_ = world_.With({.drives = &drives_});
  std::unique_ptr<TForm1> form_;
  std::string out_;
};

struct PaletteCase {
  const char* name;
  // A function rather than a palette, so that the colours are made inside the running test and not
  // when the cases are registered.
  QPalette (*palette)();
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one from WindowLookTest.
class WindowContrastTest : public WindowLookTest,
                           public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(WindowContrastTest, EveryTextStandsOutFromItsBackground) {
  // Set before Open, so the window is created and painted under this palette, and restored when
  // the test ends.
  const PaletteScope desktop(GetParam().palette());
  Open();
  const QImage shot = form_->grab().toImage();

  struct Area {
    const char* control;
    QRect area;
  };
  std::vector<Area> areas;
  for (const char* button : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"}) {
    QWidget* control = Control(button);
    // Three pixels come off each side, so that the frame's colours are not measured as text: a 100
    // by 30 button leaves 94 by 24.
    areas.push_back({button, InWindow(control, control->rect().adjusted(3, 3, -3, -3))});
  }
  QWidget* label = Control("Label1");
  areas.push_back({"Label1", InWindow(label, label->rect().adjusted(1, 1, -1, -1))});
  QWidget* drives = Control("DriveComboBox1");
  // The right side loses 22 pixels because a combo box draws its arrow there, which could
  // otherwise pass for the text.
  areas.push_back({"DriveComboBox1", InWindow(drives, drives->rect().adjusted(3, 3, -22, -3))});
  // A folder row that is not selected, right of its folder icon.
  auto* list = Control<DirectoryList>("Dir");
  // The last row should be subfolder-beta, the later of the two subfolders by name. The assertion
  // stops the test if another folder stands there, since the measurement would then be of the
  // wrong row.
  const int row = list->model()->rowCount() - 1;
  ASSERT_EQ(list->FolderAt(row).toStdString(), out_ + "/subfolder-beta");
  const QRect row_rect = list->visualRect(list->model()->index(row, 0));
  // visualRect is in the viewport's coordinates, so the viewport is what gets mapped. The
  // intersection drops any part of the row that is scrolled or cut out of view.
  areas.push_back({"Dir", InWindow(list->viewport(),
                                   row_rect.adjusted(60, 0, 0, 0) & list->viewport()->rect())});
  QWidget* link = Control("URLlabel");
  areas.push_back({"URLlabel", InWindow(link, link->rect())});
  auto* memo = Control<QPlainTextEdit>("Memo1");
  areas.push_back(
      {"Memo1", InWindow(memo->viewport(), memo->viewport()->rect().adjusted(2, 2, -2, -2))});

  for (const Area& a : areas) {
    // Clipped to the picture, because pixel() must not be asked for a point outside it.
    const Measured m = Measure(shot, a.area & shot.rect());
    std::printf("%-6s %-15s %5.2f:1  text #%06x on #%06x\n", GetParam().name, a.control, m.ratio,
                m.text & 0xFFFFFF, m.background & 0xFFFFFF);
    // 4.5 to 1 is the WCAG AA minimum for text of normal size.
    EXPECT_GE(m.ratio, 4.5) << a.control;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, WindowContrastTest,
    ::testing::Values(PaletteCase{"Light", [] { return QApplication::style()->standardPalette(); }},
                      PaletteCase{"Dark", DarkPalette}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs with the machine's fonts, and again with one family alone installed: then
// TARNWICK_TEST_FONT_SET names it and FONTCONFIG_FILE hides every other font.
class WindowFontsTest : public WindowLookTest {};

// Asks the style for the room inside the button's frame and margins. initFrom copies the button's
// size and state, on which that rectangle depends.
int CaptionWidth(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

TEST_F(WindowFontsTest, NoCaptionIsCutAndTheAboutTextNeedsNoScrolling) {
  const QString only = qEnvironmentVariable("TARNWICK_TEST_FONT_SET");
  // Checks that the other fonts really are hidden. Otherwise the run could pass by measuring with
  // a font that was meant to be absent.
  if (!only.isEmpty()) {
    const QStringList families = QFontDatabase::families();
    ASSERT_TRUE(families.contains(only + " Sans")) << families.join(", ").toStdString();
    const QStringList generic = {"Sans Serif", "Serif", "Monospace"};  // Qt's own aliases
    for (const QString& family : families) {
      EXPECT_TRUE(family.startsWith(only) || generic.contains(family)) << family.toStdString();
    }
  }
  Open();

  struct Captions {
    const char* button;
    QStringList texts;
  };
  // Captions for several states of a button are listed, because an opened window shows just one of
  // them. They are measured without being set, so no job has to run to reach "DONE".
  const Captions captions[] = {
      {"Button2", {"From"}},
      {"Button3", {"To"}},
      {"Button4", {"Auto Execute", "Auto Execute: On", "Auto Execute: Off", "DONE"}},
      {"Button5", {"Auto Delete", "Auto Delete: On", "Auto Delete: Off"}},
      {"Button6", {"Auto Name", "Auto Name: On", "Auto Name: Off"}},
  };
  for (const Captions& c : captions) {
    auto* button = Control<QPushButton>(c.button);
    const QFontMetrics metrics(button->font());
    for (const QString& text : c.texts) {
      // The style clips the caption to the button's contents.
      EXPECT_LE(metrics.horizontalAdvance(text), CaptionWidth(*button))
          << text.toStdString() << " in " << QFontInfo(button->font()).family().toStdString();
    }
  }

  auto* memo = Control<QPlainTextEdit>("Memo1");
  EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(memo->verticalScrollBar()->isVisible());
  // A hidden scroll bar alone proves little, as a bar can be switched off while text is cut. A
  // maximum of 0 shows that there is nothing to scroll to.
  EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);

  QWidget* link = Control("URLlabel");
  // geometry() is in the coordinates of the link's parent and contentsRect() in the panel's own,
  // so the comparison rests on the link being a direct child of Panel1.
  EXPECT_LE(link->geometry().right(), Control<QFrame>("Panel1")->contentsRect().right());

  // Prints the families actually matched, which tells a reader of the log which fonts the result
  // holds for.
  std::printf("window %s %dpx, about text %s %dpx, link %s %dpx\n",
              qPrintable(QFontInfo(form_->font()).family()), form_->font().pixelSize(),
              qPrintable(QFontInfo(memo->font()).family()), memo->font().pixelSize(),
              qPrintable(QFontInfo(link->font()).family()), link->font().pixelSize());
}

}  // namespace
}  // namespace tarnwick
