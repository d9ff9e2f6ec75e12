// The platform interfaces as Qt provides them.
#pragma once

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/drives.h"
#include "platform/message_boxes.h"

namespace tarnwick {

// Modal boxes centred on the screen; texts are shown as plain text. Once the program's window
// shows, each box belongs to it: the box stays above it and has no taskbar entry of its own, and
// when it closes the window is active again with the focus where it was. Before the window
// shows (the start-up's boxes) a box stands alone.
class QtMessageBoxes final : public MessageBoxes {
 public:
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void Show(const Message& message) override;
  bool Ask(const Message& message) override;

 private:
  QPointer<QWidget> owner_;
};

// Qt's own file dialog over the program's window; a typed name of a file that does not exist is
// accepted.
class QtOpenFileDialog final : public OpenFileDialog {
 public:
  void SetOwner(QWidget* owner) { owner_ = owner; }
  std::optional<std::string> ChooseFile(const OpenFileRequest& request) override;

 private:
  QPointer<QWidget> owner_;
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
