#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

The seeds are small files laid out byte by byte from the record formats:
MAX.PRM's 793-byte head with its string area, the 240-byte last-user record
and the 1493-byte exit-information record.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def prm(system_path=b"", sysop=b"Erik Sandberg", system=b"Lighthouse",
        port=1, area_at=793):
    head = bytearray(max(793, area_at))
    strings = bytearray()
    offsets = []
    for text in (sysop, system, system_path):
        offsets.append(len(strings))
        strings += text + b"\0"
    struct.pack_into("<H", head, 2, area_at)
    struct.pack_into("<h", head, 5, port)
    struct.pack_into("<HHH", head, 547, offsets[0], offsets[1], 0)
    struct.pack_into("<H", head, 553, offsets[2])
    return bytes(head[:area_at]) + bytes(strings)


def last_user(name=b"Anna Lindqvist", location=b"Sundsvall", privilege=5,
              uploaded=2048, today=350):
    record = bytearray(240)
    record[0:len(name)] = name
    record[36:36 + len(location)] = location
    record[72:80] = b"Nightjar"
    struct.pack_into("<h", record, 110, 47)
    record[112:121] = b"TOPSECRET"
    struct.pack_into("<H", record, 128, 1234)
    record[133] = 1
    record[135] = 0x15
    struct.pack_into("<H", record, 138, 0x0090)
    struct.pack_into("<h", record, 140, privilege)
    struct.pack_into("<h", record, 162, 13)
    struct.pack_into("<H", record, 164, 38400)
    record[174], record[175] = 80, 24
    struct.pack_into("<H", record, 192, (13 << 9) | (3 << 5) | 15)
    struct.pack_into("<H", record, 194, (14 << 11) | (5 << 5))
    struct.pack_into("<III", record, 202, uploaded, 70000, today)
    return bytes(record)


def exit_info(level=60, minutes=13, today=350, uploaded=2048):
    record = bytearray(1493)
    name = b"Anna Lindqvist"
    record[241] = len(name)
    record[242:242 + len(name)] = name
    struct.pack_into("<HHHHHHHh", record, 373, level, 1234, 0, 0,
                     uploaded, 4464, today, minutes)
    return bytes(record)


def split(first, rest):
    return struct.pack("<H", len(first)) + first + rest


SEEDS = {
    "prm_config": {
        "sample": prm(b"C:\\MAX"),
        "odd_area": prm(b"C:\\MAX\\", area_at=1001),
        "head_only": prm()[:793],
        "empty": b"",
    },
    "to_exit_info": {
        "sample": split(last_user(), prm()),
        "short_record": split(last_user()[:20], prm()),
        "long_record": split(last_user() + b"\x7f" * 60, prm(port=-1)),
        "twit": split(last_user(privilege=-2, uploaded=70000), prm()),
        "bad_prm": split(last_user(), prm()[:800]),
    },
    "to_last_user": {
        "sample": split(exit_info(), last_user()),
        "raised": split(exit_info(level=80, minutes=99, today=40000),
                        last_user(uploaded=70000)),
        "short_exit_info": split(exit_info()[:1000], last_user()),
        "long_record": split(exit_info(level=5), last_user() + b"\xee" * 100),
        "short_record": split(exit_info(), last_user()[:100]),
    },
    "command_line": {
        "to_exit_info": b"-i",
        "to_last_user": b"-o",
        "task_and_door": b"-n3\0-dC:\\DOOR\0-i",
        "quiet_port": b"-q\0-s5\0/I",
        "bad_letter": b"-x",
        "usage": b"/?",
        "conflict": b"-n300\0-i\0-o",
        "long_path": b"-p" + b"p" * 300 + b"\0-i",
    },
}

for target, seeds in SEEDS.items():
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)
