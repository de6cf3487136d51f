#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

The seeds are small files laid out byte by byte from the record formats:
MAX.PRM's head with its string area, the last-user record and the
exit-information record. Every offset and size below is written from the
formats' descriptions, not read from the program's headers, so that a seed
shows the program what Maximus and the doors write even where one of its
constants is wrong.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# MAX.PRM's head: its size and the offsets of the fields read.
PRM = {
    "kHeaderSize": 793,
    "kStringAreaAt": 2,    # u16: file offset of the string area
    "kPortAt": 5,          # s16: 0 is COM1
    "kSysopNameAt": 547,   # u16 offsets within the string area
    "kSystemNameAt": 549,
    "kSystemPathAt": 553,
}

# The 240-byte last-user record of Maximus 2.
LU = {
    "kSize": 240,
    "kUserNameAt": 0,               # text, 36 bytes
    "kLocationAt": 36,              # text, 36 bytes
    "kAliasAt": 72,                 # text, 21 bytes
    "kMinutesLeftAt": 110,          # s16
    "kPasswordAt": 112,             # text, 16 bytes
    "kCallsAt": 128,                # u16
    "kVideoModeAt": 133,            # u8
    "kOptionBitsAt": 135,           # u8
    "kSecondOptionBitsAt": 138,     # u16
    "kPrivilegeAt": 140,            # s16
    "kMinutesOnLineAt": 162,        # s16
    "kSpeedAt": 164,                # u16
    "kScreenWidthAt": 174,          # u8
    "kScreenLengthAt": 175,         # u8
    "kLastCallDateAt": 192,         # u16, DOS date
    "kLastCallTimeAt": 194,         # u16, DOS time
    "kKilobytesUploadedAt": 202,    # u32
    "kKilobytesDownloadedAt": 206,  # u32
    "kKilobytesTodayAt": 210,       # s32
}

# EXITINFO.BBS, 1493 bytes.
EI = {
    "kSize": 1493,
    "kUserNameAt": 241,             # counted, 35 characters
    "kSecurityLevelAt": 373,        # u16
    "kCallsAt": 375,                # u16
    "kKilobytesUploadedAt": 381,    # u16
    "kKilobytesDownloadedAt": 383,  # u16
    "kKilobytesTodayAt": 385,       # s16
    "kMinutesOnLineAt": 387,        # s16
}


def prm(system_path=b"", sysop=b"Erik Sandberg", system=b"Lighthouse",
        port=1, area_at=PRM["kHeaderSize"]):
    head = bytearray(max(PRM["kHeaderSize"], area_at))
    strings = bytearray()
    offsets = []
    for text in (sysop, system, system_path):
        offsets.append(len(strings))
        strings += text + b"\0"
    struct.pack_into("<H", head, PRM["kStringAreaAt"], area_at)
    struct.pack_into("<h", head, PRM["kPortAt"], port)
    struct.pack_into("<H", head, PRM["kSysopNameAt"], offsets[0])
    struct.pack_into("<H", head, PRM["kSystemNameAt"], offsets[1])
    struct.pack_into("<H", head, PRM["kSystemPathAt"], offsets[2])
    return bytes(head[:area_at]) + bytes(strings)


def put_text(record, at, text):
    record[at:at + len(text)] = text


def last_user(name=b"Anna Lindqvist", location=b"Sundsvall", privilege=5,
              uploaded=2048, today=350):
    record = bytearray(LU["kSize"])
    put_text(record, LU["kUserNameAt"], name)
    put_text(record, LU["kLocationAt"], location)
    put_text(record, LU["kAliasAt"], b"Nightjar")
    struct.pack_into("<h", record, LU["kMinutesLeftAt"], 47)
    put_text(record, LU["kPasswordAt"], b"TOPSECRET")
    struct.pack_into("<H", record, LU["kCallsAt"], 1234)
    record[LU["kVideoModeAt"]] = 1
    record[LU["kOptionBitsAt"]] = 0x15
    struct.pack_into("<H", record, LU["kSecondOptionBitsAt"], 0x0090)
    struct.pack_into("<h", record, LU["kPrivilegeAt"], privilege)
    struct.pack_into("<h", record, LU["kMinutesOnLineAt"], 13)
    struct.pack_into("<H", record, LU["kSpeedAt"], 38400)
    record[LU["kScreenWidthAt"]] = 80
    record[LU["kScreenLengthAt"]] = 24
    struct.pack_into("<H", record, LU["kLastCallDateAt"],
                     (13 << 9) | (3 << 5) | 15)
    struct.pack_into("<H", record, LU["kLastCallTimeAt"], (14 << 11) | (5 << 5))
    struct.pack_into("<I", record, LU["kKilobytesUploadedAt"], uploaded)
    struct.pack_into("<I", record, LU["kKilobytesDownloadedAt"], 70000)
    struct.pack_into("<i", record, LU["kKilobytesTodayAt"], today)
    return bytes(record)


def maximus3(record, level=60, files_uploaded=12, files_downloaded=34):
    """A Maximus 3 record: the 240 bytes, then 220 more. Byte 161 holds the
    record's length / 20 (23); the files counts sit at 248 and 252 (u32),
    the real level at 404 (u16)."""
    m3 = bytearray(record) + bytearray(460 - 240)
    m3[161] = 23
    struct.pack_into("<I", m3, 248, files_uploaded)
    struct.pack_into("<I", m3, 252, files_downloaded)
    struct.pack_into("<H", m3, 404, level)
    return bytes(m3)


def exit_info(level=60, minutes=13, today=350, uploaded=2048):
    record = bytearray(EI["kSize"])
    name = b"Anna Lindqvist"
    record[EI["kUserNameAt"]] = len(name)
    put_text(record, EI["kUserNameAt"] + 1, name)
    struct.pack_into("<H", record, EI["kSecurityLevelAt"], level)
    struct.pack_into("<H", record, EI["kCallsAt"], 1234)
    struct.pack_into("<H", record, EI["kKilobytesUploadedAt"], uploaded)
    struct.pack_into("<H", record, EI["kKilobytesDownloadedAt"], 4464)
    struct.pack_into("<H", record, EI["kKilobytesTodayAt"], today)
    struct.pack_into("<h", record, EI["kMinutesOnLineAt"], minutes)
    return bytes(record)


def split(first, rest):
    return struct.pack("<H", len(first)) + first + rest


# The sysop and system names of the fuzz targets' MAX.PRM, and the system
# path: none, so the files are beside it.
SYSOP = b"Erik Johan Sandberg"
SYSTEM = b"The Lighthouse BBS"


def door_sys(level=b"60", minutes=b"47", system_path=b""):
    lines = [b"COM2:", b"38400", b"8", b"1", b"38400"] + [b"Y"] * 4
    lines += [b"Anna Lindqvist", b"Sundsvall", b"", b"", b"TOPSECRET", level,
              b"1234", b"03/15/93", b"2820", minutes, b"GR", b"24", b"N",
              b"1,2,3,4,5,6,7", b"1", b"01/01/99", b"0", b"X", b"0", b"0",
              b"350", b"9999"]
    # 32-47: birth date, paths, sysop, alias, next event, flags, colour,
    # time credits, new-files date, now, last call's time, limits.
    lines += [b"01/01/00", system_path, system_path, SYSOP, b"Nightjar",
              b"00:00", b"Y", b"N", b"Y", b"7", b"0",
              b"03/15/93", b"14:03", b"10:00", b"9999", b"0"]
    lines += [b"2048", b"70000", b"", b"0", b"0"]
    return b"\r\n".join(lines) + b"\r\n"


def chain_txt(level=b"60", system_path=b""):
    lines = [b"0"] * 30
    lines[1], lines[2], lines[3], lines[5] = (b"Nightjar", b"Anna Lindqvist",
                                              b"", b"F")
    lines[7], lines[10], lines[15] = b"03/15/93", level, b"2820"
    lines[16], lines[17], lines[18] = system_path, system_path, b"MAX.LOG"
    lines[19], lines[21], lines[22] = b"38400", SYSTEM, SYSOP
    lines[25], lines[27], lines[29] = b"2048", b"70000", b"8N1"
    return b"\n".join(lines)


def sfdoors_dat(level=b"60", system_path=b""):
    lines = [b"0"] * 32
    lines[1], lines[2], lines[3] = b"Anna Lindqvist", b"TOPSECRET", b"Anna"
    lines[8], lines[9], lines[10] = system_path, b"TRUE", level
    for i in (16, 17, 18, 20):
        lines[i] = b"FALSE"
    lines[27], lines[28], lines[29] = b"350", b"2048", b"70000"
    lines[30], lines[31] = b"", b"Sundsvall"
    return b"\r\n".join(lines) + b"\r\n"


# The rewrites of the DOS version of the most used door kit: CHAIN.TXT's
# last-call date cut to 7 characters and the sysop's name read into 15
# bytes, over two lines; SFDOORS.DAT as 31 lines, without the time of day;
# DOOR.SYS's names in capitals and its kilobytes in 16 bits.
def kit_chain_txt(level=b"60"):
    return chain_txt(level).replace(b"03/15/93", b"03/15/9").replace(
        SYSOP, SYSOP[:14] + b"\n" + SYSOP[14:])


def kit_sfdoors_dat(level=b"60"):
    lines = sfdoors_dat(level).split(b"\r\n")
    del lines[7]
    return b"\r\n".join(lines)


def kit_door_sys(level=b"60"):
    return (door_sys(level).replace(b"Anna Lindqvist", b"ANNA LINDQVIST")
            .replace(SYSOP, SYSOP.upper()).replace(b"Nightjar", b"NIGHTJAR")
            .replace(b"\r\n70000\r\n", b"\r\n4464\r\n"))


def users_sys(marked=0, level=60):
    record = bytearray(258)
    struct.pack_into("<H", record, 0, 1530)   # version
    struct.pack_into("<H", record, 6, 218)    # record size
    record[39] = marked                       # the door changed the record
    put_text(record, 40, b"ANNA LINDQVIST")   # 25 bytes
    struct.pack_into("<h", record, 145, level)
    return bytes(record)


def door_files(exit_record, record, door=None, chain=None, sfdoors=None,
               users=None):
    door = door_sys() if door is None else door
    chain = chain_txt() if chain is None else chain
    sfdoors = sfdoors_dat() if sfdoors is None else sfdoors
    users = users_sys() if users is None else users
    return split(exit_record,
                 split(record, split(door, split(chain, split(sfdoors,
                                                              users)))))


# The lines of a session of task 3 up to its carried_back line.
SESSION_HEAD = (b"Varnex door session 1\ntask=3\n"
                b"last_user=C:\\MAX\\LASTUS03.BBS\n"
                b"caller=Anna Maria Lindqvist\n"
                b"began=2027-01-05 12:34:56\n")

SEEDS = {
    "prm_config": {
        "sample": prm(b"C:\\MAX"),
        "odd_area": prm(b"C:\\MAX\\", area_at=1001),
        "head_only": prm()[:PRM["kHeaderSize"]],
        "empty": b"",
    },
    "to_exit_info": {
        "sample": split(last_user(), prm()),
        "short_record": split(last_user()[:20], prm()),
        "long_record": split(last_user() + b"\x7f" * 60, prm(port=-1)),
        "twit": split(last_user(privilege=-2, uploaded=70000), prm()),
        "bad_prm": split(last_user(), prm()[:800]),
        "maximus3": split(maximus3(last_user(), level=45), prm()),
    },
    "to_last_user": {
        "sample": door_files(exit_info(), last_user()),
        "raised": door_files(exit_info(level=80, minutes=99, today=40000),
                             last_user(uploaded=70000)),
        "short_exit_info": door_files(exit_info()[:1000], last_user()),
        "long_record": door_files(exit_info(level=5),
                                  last_user() + b"\xee" * 100),
        "short_record": door_files(exit_info(), last_user()[:100]),
        "door_changes": door_files(exit_info(), last_user(),
                                   door=door_sys(level=b"50", minutes=b"57"),
                                   chain=chain_txt(level=b"20"),
                                   sfdoors=sfdoors_dat(level=b"30"),
                                   users=users_sys(marked=1, level=40)),
        "door_cut_short": door_files(exit_info(), last_user(),
                                     door=door_sys()[:100]),
        # An empty line after the sysop's name moves every line after it.
        "door_line_inserted": door_files(
            exit_info(), last_user(),
            door=door_sys().replace(SYSOP + b"\r\n", SYSOP + b"\r\n\r\n")),
        "maximus3": door_files(exit_info(level=50), maximus3(last_user())),
        "kit_rewrites": door_files(exit_info(), last_user(),
                                   door=kit_door_sys(level=b"50"),
                                   chain=kit_chain_txt(level=b"20"),
                                   sfdoors=kit_sfdoors_dat(level=b"30")),
        "maximus3_door_changes": door_files(
            exit_info(), maximus3(last_user(), level=70) + b"\x5a" * 40,
            door=door_sys(level=b"40", minutes=b"57"),
            chain=chain_txt(level=b"30"), sfdoors=sfdoors_dat(level=b"45")),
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
        "run_door": b"-r\0-t3\0-wdoors\0-lnode.log\0--\0door\0-q",
    },
    # The session file -i writes beside the drop files, line by line as
    # its format says.
    "session_file": {
        "open": SESSION_HEAD + b"carried_back=no\n"
                b"drop_file=EXITINFO.BBS\ndrop_file=DOOR.SYS\n"
                b"drop_file=DORINFO1.DEF\n",
        "carried_back": SESSION_HEAD + b"carried_back=yes\n"
                        b"drop_file=exitinfo.bbs\ndrop_file=pcboard.sys\n"
                        b"drop_file=users.sys\ndrop_file=dorinfo1.def\n"
                        b"left=pcboard.sys\n",
        "variant": SESSION_HEAD + b"carried_back=no\n"
                   b"drop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"
                   b"variant=exitinfo.bbs 2049 131 1493 1767394200.000000001\n",
        "escaped": b"Varnex door session 1\r\ntask=0\r\n"
                   b"last_user=C:%25MAX\\LASTUSER.BBS\r\n"
                   b"caller=J\x81rgen%09M\r\nbegan=2000-01-01 00:00:00\r\n"
                   b"carried_back=no\r\ndrop_file=EXITINFO.BBS\r\n"
                   b"drop_file=DORINFO1.DEF\r\n",
        "not_one": b"Varnex door session 2\n",
        # Version 2, marked while -o writes the record: the record's size
        # and digest before and after, the clean-up's files.
        "carrying": b"Varnex door session 2\ntask=3\n"
                    b"last_user=C:\\MAX\\LASTUS03.BBS\n"
                    b"caller=Anna Maria Lindqvist\n"
                    b"began=2027-01-05 12:34:56\ncarried_back=carrying\n"
                    b"record_before=240 " + b"0f" * 32 + b"\n"
                    b"record_after=460 " + b"e1" * 32 + b"\n"
                    b"drop_file=EXITINFO.BBS\ndrop_file=DOOR.SYS\n"
                    b"drop_file=DORINFO1.DEF\nremove=EXITINFO.BBS\n"
                    b"remove=DORINFO1.DEF\nleft=DOOR.SYS\n",
    },
}

for target, seeds in SEEDS.items():
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)
