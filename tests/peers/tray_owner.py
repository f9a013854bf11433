#!/usr/bin/env python3
"""A system tray for the launched runs under Xvfb: it owns the X selection
"_NET_SYSTEM_TRAY_S<screen>" that desktops' trays own, so that programs see a tray, and
embeds nothing. Prints "READY" once it owns the selection; ends when killed or when the
X server goes. Uses libX11 through ctypes, so it needs nothing beyond the X libraries."""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultScreen.argtypes = [ctypes.c_void_p]
x.XRootWindow.restype = ctypes.c_ulong
x.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [
    ctypes.c_ulong] * 2
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("tray_owner: no X display")
screen = x.XDefaultScreen(display)
window = x.XCreateSimpleWindow(display, x.XRootWindow(display, screen), 0, 0, 1, 1, 0, 0, 0)
selection = x.XInternAtom(display, b"_NET_SYSTEM_TRAY_S%d" % screen, 0)
x.XSetSelectionOwner(display, selection, window, 0)
x.XFlush(display)
if x.XGetSelectionOwner(display, selection) != window:
    sys.exit("tray_owner: another tray owns the selection")
print("READY", flush=True)
event = ctypes.create_string_buffer(192)
while True:
    x.XNextEvent(display, event)
