#!/usr/bin/env python3
"""Writes a 20-hole profile data set for looking at a sheet larger than the example's.

usage: make_long_profile.py OUT_DIR [HOLES]

The holes are the example's (examples/boreholes), taken in turn and renamed, 40 drawing units
apart; the terrain line runs through their collars. OUT_DIR/profile/LONG.PM is the profile,
OUT_DIR/boreholes the hole folder. Files are GBK with CR LF, as the data files are.
"""
import pathlib
import shutil
import sys

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
SOURCES = ["ZK1", "ZK2", "ZK3", "ZK4", "ZK5", "ZK6", "J1"]
SPACING = 40


def read_lines(path):
    return path.read_bytes().decode("gbk").splitlines()


def write_lines(path, lines):
    path.write_bytes("".join(line + "\r\n" for line in lines).encode("gbk"))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    holes = int(sys.argv[2]) if len(sys.argv) == 3 else 20
    shutil.rmtree(out, ignore_errors=True)
    (out / "profile").mkdir(parents=True)
    (out / "boreholes").mkdir()
    hole_list, terrain = [], []
    for i in range(holes):
        source = SOURCES[i % len(SOURCES)]
        name = ("J" if source.startswith("J") else "ZK") + str(i + 1)
        for file in (EXAMPLES / "boreholes").glob(source + ".*"):
            lines = read_lines(file)
            if file.suffix == ".ZK":
                lines[0] = name + lines[0][len(source):]
            write_lines(out / "boreholes" / (name + file.suffix), lines)
        x = SPACING // 2 + SPACING * i
        top = float(read_lines(EXAMPLES / "boreholes" / (source + ".ZK"))[2])
        hole_list += [name, str(x), ""]
        terrain.append(f"{x},{top}")
    length = SPACING * holes
    pm = read_lines(EXAMPLES / "profile" / "ZB1-1.PM")
    pm[11] = f"{length},0,1"
    base = out / "profile" / "LONG"
    write_lines(base.with_suffix(".PM"), pm)
    write_lines(base.with_suffix(".-k"), hole_list)
    first, last = terrain[0].split(",")[1], terrain[-1].split(",")[1]
    write_lines(base.with_suffix(".-d0"), [f"0,{first}"] + terrain + [f"{length},{last}"])
    for extension in (".-g", ".-j", ".-xw"):
        shutil.copy(EXAMPLES / "profile" / ("ZB1-1" + extension), base.with_suffix(extension))


if __name__ == "__main__":
    main()
