#!/usr/bin/env python3
"""Writes a patch server's files for the sample game into SERVER_DIR: the gateway answer, a
resource list and two packages. Package 2 carries a newer src/main.lua (its title line changed)
and package 3 more art; both carry some filler so that the download can be watched.

usage: make-sample-update.py SAMPLE_DIR SERVER_DIR BASE_URL SIGN
"""
import hashlib
import json
import os
import sys
import zipfile

FILLER_BYTES = 1536 * 1024
OLD_SUBTITLE = 'local SUBTITLE = "Đang khởi động game..."'
NEW_SUBTITLE = 'local SUBTITLE = "Đã cập nhật: gói 2 và 3"'


def write_package(path, entries):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    with open(path, "rb") as package:
        data = package.read()
    return hashlib.md5(data).hexdigest().upper(), len(data)


def main(sample_dir, server_dir, base_url, sign):
    with open(os.path.join(sample_dir, "src", "main.lua"), encoding="utf-8") as source:
        main_lua = source.read()
    if OLD_SUBTITLE not in main_lua:
        sys.exit("make-sample-update: the sample's main.lua has no subtitle line to change")
    updated_main = main_lua.replace(OLD_SUBTITLE, NEW_SUBTITLE).encode("utf-8")

    list_dir = os.path.join(server_dir, "list")
    os.makedirs(list_dir, exist_ok=True)
    packages = [
        (2, "p2.zip", [("src/main.lua", updated_main), ("res/update/filler2.bin", os.urandom(FILLER_BYTES))]),
        (3, "p3.zip", [("res/update/version.txt", b"3\n"), ("res/update/filler3.bin", os.urandom(FILLER_BYTES))]),
    ]
    xlist = []
    for serial, name, entries in packages:
        digest, size = write_package(os.path.join(list_dir, name), entries)
        xlist.append([serial, name, digest, size])

    with open(os.path.join(list_dir, "list.json"), "w") as out:
        json.dump({"sign": sign, "xlist": xlist}, out)
    with open(os.path.join(server_dir, "gateway.json"), "w") as out:
        json.dump({"Res": base_url + "/list/list.json"}, out)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
