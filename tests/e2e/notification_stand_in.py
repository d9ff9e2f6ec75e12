#!/usr/bin/python3
"""A stand-in for the desktop's notification service: owns org.freedesktop.Notifications on the
session bus and writes each Notify call to a file as one JSON line.

Usage: /usr/bin/python3 notification_stand_in.py <calls.jsonl> [--markup] [--hang]

--markup says the service reads markup in bodies; --hang takes Notify calls and never answers.
Needs python3-dbus and python3-gi.
"""

import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, calls, markup, hang):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.calls, self.markup, self.hang = calls, markup, hang
        self.next_id = 0

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup"] if self.markup else ["body"]

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u",
                         async_callbacks=("reply", "error"))
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints,
               expire_timeout, reply, error):
        hint_values = {str(k): (int(v) if isinstance(v, (dbus.Byte, dbus.Int32, dbus.UInt32))
                                else str(v)) for k, v in hints.items()}
        with open(self.calls, "a", encoding="utf-8") as f:
            f.write(json.dumps({"app_name": str(app_name), "replaces_id": int(replaces_id),
                                "app_icon": str(app_icon), "summary": str(summary),
                                "body": str(body), "actions": [str(a) for a in actions],
                                "hints": hint_values, "urgency_type": type(hints.get("urgency")).__name__,
                                "expire_timeout": int(expire_timeout)}) + "\n")
        if not self.hang:
            self.next_id += 1
            reply(dbus.UInt32(self.next_id))


def main():
    calls = sys.argv[1]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Notifications(bus, calls, "--markup" in sys.argv, "--hang" in sys.argv)
    name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)  # noqa: F841 (held)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
