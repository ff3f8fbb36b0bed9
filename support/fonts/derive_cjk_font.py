#!/usr/bin/python3
"""Writes one face of an installed CJK font under a new family name, without the radical blocks.

Usage: derive_cjk_font.py SOURCE.ttc FAMILY NEW_FAMILY OUT.otf

Noto CJK maps the CJK radicals (U+2E80-U+2FDF) to the same glyphs as the ideographs they look
like. A PDF writer that maps each glyph back to the lowest code point reaching it (Qt's does) then
gives "⽔" (U+2F54) for "水" when text is copied or searched. Without those mappings the glyphs
and their drawing stay the same, and every glyph reads back as the ideograph.
"""
import sys

from fontTools.ttLib import TTCollection, TTFont

RADICALS = range(0x2E80, 0x2FE0)


def Find_Face(source, family):
    # The bounding boxes and the CFF outlines are left as they are: only cmap and name change,
    # so nothing else needs decoding and the face is written in about a second.
    options = dict(lazy=True, recalcBBoxes=False, recalcTimestamp=False)
    if source.lower().endswith((".ttc", ".otc")):
        for face in TTCollection(source, **options).fonts:
            if face["name"].getDebugName(1) == family:
                return face
        return None
    face = TTFont(source, **options)
    return face if face["name"].getDebugName(1) == family else None


def Drop_Radicals(face):
    for table in face["cmap"].tables:
        if table.format == 14:
            continue
        for code in [code for code in table.cmap if code in RADICALS]:
            del table.cmap[code]


def Rename(face, new_family):
    postscript = new_family.replace(" ", "") + "-Regular"
    names = face["name"]
    # Localised names too: a face still answering to the old family would be picked for it.
    for name_id in (1, 3, 4, 6, 16, 17, 18, 21, 22):
        names.removeNames(nameID=name_id)
    for name_id, text in ((1, new_family), (3, "vever;" + postscript), (4, new_family), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    source, family, new_family, out = argv[1:]
    face = Find_Face(source, family)
    if face is None:
        sys.stderr.write(f"{source}: no face of the family '{family}'\n")
        return 1
    Drop_Radicals(face)
    Rename(face, new_family)
    face.save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
