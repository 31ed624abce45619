#!/usr/bin/env python3
"""Writes the board configuration streams the record tests compare against,
laid out field by field from the stream format (every integer big-endian):
so the files are not just what the code happens to write."""
import struct


def u16(v): return struct.pack('>H', v)
def u32(v): return struct.pack('>I', v)
def s32(v): return struct.pack('>i', v)
def f64(v): return struct.pack('>d', v)


def string_object(text):  # version 1, byte count, bytes
    data = text.encode('ascii')
    return u32(1) + u32(len(data)) + data


def port_identity(first, second, third):
    body = u32(1) + string_object(second) + string_object(third) + string_object(first)
    return string_object('SerialX') + u32(4 + len(body)) + body


def descriptor_object(first, second, third):
    identity = port_identity(first, second, third)
    return u32(1) + string_object(first) + u32(len(identity)) + identity


def metrics_object(version, width, height, inches_w, inches_h, pen, laser=False):
    body = s32(width) + s32(height) + f64(inches_w) + f64(inches_h) + u16(14) + bytes([1]) + f64(pen)
    if version >= 2:
        body += bytes([1 if laser else 0])
    return u32(version) + body


def identifier_object(kind, model, reserved=0):
    return u32(1) + u16(kind) + u16(model) + u32(reserved)


def configuration(metrics, records):
    return u32(1) + metrics + u32(len(records)) + b''.join(records)


LINUX = ('usb-Board_Adapter_A1-if00-port0', '/dev/serial/by-id/usb-Board_Adapter_A1-if00-port0', '')
MAC = ('usbserial-FT1234', '/dev/cu.usbserial-FT1234', '')
BOARD = (16000, 12000, 63.0, 45.0, 0.16)

# Version 2: one touch board of model 3 on a port with a stable by-id name.
record_v2 = (u32(2) + descriptor_object(*LINUX) + s32(0) + s32(0) + identifier_object(1, 3) +
             metrics_object(2, *BOARD))
open('configuration-v2.bin', 'wb').write(configuration(metrics_object(2, *BOARD), [record_v2]))

# Version 1, as the program wrote it on its first platform: the board's size
# type 3 and a word that is dropped in place of the identifier, metrics of
# version 1, and a port named the way that platform named it.
record_v1 = (u32(1) + descriptor_object(*MAC) + s32(0) + s32(0) + s32(3) + u32(0x12345678) +
             metrics_object(1, *BOARD))
open('configuration-v1-mac.bin', 'wb').write(configuration(metrics_object(1, *BOARD), [record_v1]))

# The same read and written again: version 2, the port identity untouched.
record_again = (u32(2) + descriptor_object(*MAC) + s32(0) + s32(0) + identifier_object(1, 3) +
                metrics_object(2, *BOARD))
open('configuration-v1-mac-rewritten.bin', 'wb').write(configuration(metrics_object(2, *BOARD), [record_again]))
