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

// The name of the locale dates and times are written in, from the values of LC_ALL, LC_TIME
// and LANG: the first that is set, as the C library takes it; "C" when none is.
QString TimeLocaleName(const QString& lc_all, const QString& lc_time, const QString& lang);

// The date and time conventions of the time locale the environment names. Qt's own system
// locale would take the language from the message locale instead.
LocaleFormats TimeLocaleFormats();

}  // namespace tarnwick
