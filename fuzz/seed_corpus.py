#!/usr/bin/env python3
"""Writes fuzz/corpus/<target>/ afresh from the repository's own small files: the example data
set, the test data, the support library and, when the fuzz build is there, the block drawings it
generated. Run from anywhere; the corpus is small enough to keep in the repository."""
import hashlib
import pathlib
import shutil
import sys

root = pathlib.Path(__file__).resolve().parent.parent
corpus = root / "fuzz" / "corpus"
built_blocks = root / "build-fuzz" / "support" / "library" / "tq"

data_sets = [  # (profile folder, profile base name, borehole folder)
    (root / "examples/profile", "ZB1-1", root / "examples/boreholes"),
    (root / "tests/data/borehole/e2e/profile", "PM2-2", root / "tests/data/borehole/e2e/zk"),
    (root / "tests/data/profile/small/profile", "P1", root / "tests/data/profile/small/holes"),
]


def add(target, data):
    folder = corpus / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def files(pattern_root, *patterns):
    for pattern in patterns:
        yield from sorted(p for p in pattern_root.glob(pattern) if p.is_file())


def pack(profile, base, holes, hole_names=None, controls=()):
    """A data set as one input: the .PM, then "@NAME" sections (see data_set_input.h)."""
    out = bytearray((profile / (base + ".PM")).read_bytes())

    def section(name, data):
        # A section line starts a line; a file without a last line end gets one.
        if out and not out.endswith(b"\n"):
            out.extend(b"\n")
        out.extend(b"@" + name.encode() + b"\n" + data)

    for path in sorted(profile.iterdir()):
        if path.name.startswith(base + ".") and path.suffix != ".PM":
            section("P." + path.name[len(base) + 1:], path.read_bytes())
    for path in sorted(holes.iterdir()):
        if hole_names is None or path.name.split(".")[0] in hole_names:
            section(path.name, path.read_bytes())
    if controls:
        section("controls", "\n".join(controls).encode() + b"\n")
    return bytes(out)


def main():
    shutil.rmtree(corpus, ignore_errors=True)
    text_files = [p for d in data_sets for p in [*files(d[0], "*"), *files(d[2], "*")]]
    for path in text_files:
        data = path.read_bytes()
        add("fuzz_text_codec", data)
        add("fuzz_line_file", data)
        for flag in (b"\0", b"\1"):
            add("fuzz_data_loaders", flag + data)
        if path.suffix.startswith(".-d") or path.suffix.startswith(".-f") or path.suffix == ".-g":
            add("fuzz_point_file", data)
    for number in ["12.5", "12.5m", "-0.0005", "1e3", "0.00", "1,234", " 7 ", "-0", "1e309", "0x10", "#,##0.00"]:
        add("fuzz_numbers", number.encode())
    add("fuzz_settings", b"[pmpath]\r\npmName=D:\\data\\ZB1-1.PM\r\n[YXMX]\r\nTH=A-1\r\n")
    add("fuzz_settings", b"; note\n[yxmx]\ngchname = \xc1\xfa\xcf\xaa\n\n[a]\nb=1\nb=2\n")
    for path in files(root / "support", "pat/*.pat", "lin/*.lin"):
        if path.stat().st_size < 4096:
            add("fuzz_lin_pat", path.read_bytes())
    dxf_files = list(files(root / "tests/data", "**/*.dxf")) + list(files(built_blocks, "*.dxf"))[:12]
    for path in dxf_files:
        for target in ("fuzz_dxf", "fuzz_export", "fuzz_block_import"):
            add(target, path.read_bytes())
    stratum = (root / "support/stratum_names.txt").read_bytes()
    add("fuzz_legend", b"\0\0" + stratum)
    legend = "DC,Q$4^al,第四系全新统冲积层\r\nTC,qb05,粉质黏土\r\nFH,2,弱风化\r\nSW,0\r\nZKBH,ZK1,102.5,20\r\n" \
             "ZK,2,钻孔（机钻钻孔类型）\r\nKSGC,20.00-82.50\r\nXJPM,交3-3′\r\nPMFX,N45°E\r\nOTHERS,KR_BG_1,标注\r\n" \
             "DCFJX,地层分界线\r\n"
    add("fuzz_legend", b"\2\1" + legend.encode("gbk"))
    add("fuzz_legend", b"\3\0" + legend.encode("utf-8"))
    for book in files(root / "tests/data", "**/*.csv"):
        add("fuzz_workbook_csv", book.read_bytes())
    add("fuzz_workbook_csv", "钻孔编号,里程,孔口高程,孔深\r\nZK1,45,102.5,20\r\nZK2,78,99.8,15.5\r\n".encode())
    add("fuzz_workbook_csv", "孔号,层底深度,岩性代号\nZK1,3.5,qb05\nZK1,20,qf01\n".encode("gbk"))
    add_sheet_xml()
    checks = ("Check1(3)=1", "chk_zk(14)=1", "Check2(6)=1", "Check2(7)=1")
    for profile, base, holes in data_sets:
        for target in ("fuzz_one_pass", "fuzz_data_check"):
            add(target, pack(profile, base, holes))
            add(target, pack(profile, base, holes, hole_names={"ZK1", "J1"}, controls=checks))


def add_sheet_xml():
    import zipfile
    for book in files(root, "examples/**/*.xlsx", "tests/data/**/*.xlsx"):
        with zipfile.ZipFile(book) as z:
            for name in z.namelist():
                if name.startswith("xl/worksheets/sheet") or name == "xl/sharedStrings.xml":
                    data = z.read(name)
                    if len(data) < 20000:
                        add("fuzz_workbook_sheet", data)


if __name__ == "__main__":
    sys.exit(main())
