// The platform interfaces as Qt provides them.
#pragma once

#include <QLocale>
#include <QWidget>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/drives.h"
#include "platform/message_boxes.h"

namespace tarnwick {

// Modal boxes centred on the screen; texts are shown as plain text.
class QtMessageBoxes final : public MessageBoxes {
 public:
  void Show(const Message& message) override;
  bool Ask(const Message& message) override;
};

// Qt's own file dialog over the active window; a typed name of a file that does not exist is
// accepted.
class QtOpenFileDialog final : public OpenFileDialog {
 public:
  std::optional<std::string> ChooseFile(const OpenFileRequest& request) override;
};

// The mounted volumes a person would copy to, with their labels.
class QtDriveList final : public DriveList {
 public:
  std::vector<Drive> Drives() const override;
};

class QtUrlOpener final : public UrlOpener {
 public:
  void OpenUrl(const std::string& address) override;
};

// The date and time conventions of a Qt locale; the C locale has none and gets the defaults.
LocaleFormats LocaleFormatsFrom(const QLocale& locale);

}  // namespace tarnwick
