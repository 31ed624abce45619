#!/usr/bin/python3
# A drop target of another toolkit (GTK 3), for the drag tests: a window
# named "Drop Target" at the given place that takes a drop, asks the source
# for text/uri-list and then image/png, and writes what it got to a JSON
# report: the types offered, each file of the list (whether it was there and
# its size when the list arrived) and the image's size in bytes and pixels.
# Once it has told the source it would take the drag there, it makes a file
# named as the report with ".over" added: the sign that a drop may follow.
import json
import sys
from urllib.parse import unquote, urlparse

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GdkPixbuf, GLib, Gtk  # noqa: E402

REPORT, X, Y, WIDTH, HEIGHT = sys.argv[1], *map(int, sys.argv[2:6])
WANTED = ["text/uri-list", "image/png"]
report = {"offered": [], "files": [], "image": None}


def file_of(uri):
    import os
    path = unquote(urlparse(uri).path)
    there = os.path.isfile(path)
    return {"uri": uri, "exists": there, "size": os.path.getsize(path) if there else -1}


def write_report():
    with open(REPORT + ".part", "w") as out:
        json.dump(report, out)
    import os
    os.replace(REPORT + ".part", REPORT)


def ask_next(widget, context, time, wanted):
    while wanted and Gdk.Atom.intern(wanted[0], False) not in context.list_targets():
        wanted.pop(0)
    if not wanted:
        context.finish(bool(report["files"]) or report["image"] is not None, False, time)
        write_report()
        widget.set_text(summary())
        return
    widget.drag_get_data(context, Gdk.Atom.intern(wanted[0], False), time)


def summary():
    import os
    lines = ["%d file(s)" % len(report["files"])]
    for entry in report["files"]:
        lines.append("%s, %d bytes" % (os.path.basename(unquote(urlparse(entry["uri"]).path)), entry["size"]))
    image = report["image"] or {"bytes": 0, "width": 0, "height": 0}
    lines.append("image/png: %d bytes" % image["bytes"])
    lines.append("%d x %d pixels" % (image["width"], image["height"]))
    return "\n".join(lines)


def on_motion(widget, context, x, y, time):
    # The answer to the source went out before this handler; it leaves with the flush, before the file is there.
    widget.get_display().flush()
    open(REPORT + ".over", "w").close()
    return False


def on_drop(widget, context, x, y, time):
    report["offered"] = [str(target) for target in context.list_targets()]
    widget.pending = list(WANTED)
    ask_next(widget, context, time, widget.pending)
    return True


def on_received(widget, context, x, y, data, info, time):
    kind = widget.pending.pop(0)
    if kind == "text/uri-list":
        report["uris_text"] = (data.get_data() or b"").decode("utf-8", "replace")
        report["files"] = [file_of(uri) for uri in (data.get_uris() or [])]
    else:
        raw = data.get_data() or b""
        image = {"bytes": len(raw), "width": 0, "height": 0}
        if raw:
            loader = GdkPixbuf.PixbufLoader()
            try:
                loader.write(raw)
                loader.close()
                pixbuf = loader.get_pixbuf()
                image["width"], image["height"] = pixbuf.get_width(), pixbuf.get_height()
            except GLib.Error:
                pass
        report["image"] = image
    ask_next(widget, context, time, widget.pending)


window = Gtk.Window(title="Drop Target")
window.set_default_size(WIDTH, HEIGHT)
window.move(X, Y)
area = Gtk.Label(label="Drop here")
window.add(area)
area.drag_dest_set(Gtk.DestDefaults.MOTION | Gtk.DestDefaults.HIGHLIGHT,
                   [Gtk.TargetEntry.new(t, 0, i) for i, t in enumerate(WANTED)], Gdk.DragAction.COPY)
area.connect("drag-motion", on_motion)
area.connect("drag-drop", on_drop)
area.connect("drag-data-received", on_received)
window.connect("destroy", Gtk.main_quit)
window.show_all()
print("ready", flush=True)
Gtk.main()
