#include "qt/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "version.h"

namespace tarnwick {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kConnectionName = "tarnwick-notification";

// Only a bus that is there: without an address libdbus would try to start one (X11
// autolaunch), which can hang on a display that does not answer.
QString SessionBusAddress() {
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!address.isEmpty()) return address;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QFileInfo::exists(runtime + "/bus")) return {};
  return "unix:path=" + runtime + "/bus";
}

QDBusMessage Call(const QString& method, const QVariantList& arguments = {}) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, method);
  call.setArguments(arguments);
  return call;
}

// The body may be read as markup where the service says so: a path's "<" or "&" stays text.
QString Escaped(const QString& text, bool markup) { return markup ? text.toHtmlEscaped() : text; }

}  // namespace

bool PostDesktopNotification(const FailureNotice& notice, std::chrono::milliseconds timeout) {
  const QString address = SessionBusAddress();
  if (address.isEmpty()) return false;
  // Qt's bus connections want an application object; a run without a window has none.
  static int argc = 1;
  static char name[] = "tarnwick";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> application;
  if (QCoreApplication::instance() == nullptr) {
    application = std::make_unique<QCoreApplication>(argc, argv);
  }
  // Qt's bus thread passes an error reply on as these; unregistered, it warns on standard error.
  qRegisterMetaType<QDBusError>();
  qRegisterMetaType<QDBusMessage>();

  bool posted = false;
  {
    QDBusConnection bus = QDBusConnection::connectToBus(address, kConnectionName);
    const int wait = static_cast<int>(timeout.count());
    if (bus.isConnected()) {
      const QDBusMessage capabilities = bus.call(Call("GetCapabilities"), QDBus::Block, wait);
      if (capabilities.type() == QDBusMessage::ReplyMessage) {
        const bool markup =
            capabilities.arguments().value(0).toStringList().contains("body-markup");
        QVariantMap hints;
        hints["urgency"] = QVariant::fromValue<uchar>(notice.error ? 2 : 1);  // critical, normal
        hints["desktop-entry"] = QString(kApplicationId);
        const QDBusMessage reply =
            bus.call(Call("Notify", {QString(kDescription), 0u, QString(kApplicationId),
                                     QString::fromStdString(notice.summary),
                                     Escaped(QString::fromStdString(notice.body), markup),
                                     QStringList(), hints, -1}),
                     QDBus::Block, wait);
        posted = reply.type() == QDBusMessage::ReplyMessage;
      }
    }
  }
  QDBusConnection::disconnectFromBus(kConnectionName);
  return posted;
}

}  // namespace tarnwick
