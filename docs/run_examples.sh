#!/bin/sh
# Runs every command the guide shows and checks every link between its pages, so the guide says
# what the program does. A block fenced as ```sh is run; ```text blocks (installing, starting the
# window, output) are not. A line <!-- exit N --> just before a block says the block ends with
# exit status N (0 otherwise). Each page runs its blocks in order, as sh -eu scripts, in a fresh
# copy of examples/ laid out as the guide's example folder, with `vever` the given program, the
# settings store inside the copy and HOME beside it, holding the copy of the support library
# (~/我的支持库) that the guide has users make.
#   docs/run_examples.sh [VEVER]     (default: build/src/cli/vever)
set -eu
docs="$(cd "$(dirname "$0")" && pwd)"
vever="${1:-$(dirname "$docs")/build/src/cli/vever}"
[ -x "$vever" ] || { echo "no program $vever: build first" >&2; exit 2; }
exec python3 - "$docs" "$(cd "$(dirname "$vever")" && pwd)/$(basename "$vever")" <<'EOF'
import os, re, shutil, subprocess, sys, tempfile, unicodedata

docs, vever = sys.argv[1], sys.argv[2]
examples = os.path.join(os.path.dirname(docs), "examples")
# The program's own support library: the build tree's, or the one installed beside it.
program_folder = os.path.dirname(os.path.realpath(vever))
libraries = (os.path.join(program_folder, "..", "..", "support", "library"),
             os.path.join(program_folder, "..", "share", "vever", "support"))
library = next((folder for folder in libraries if os.path.isdir(folder)), None)
if library is None:
    sys.exit(f"no support library beside {vever}")
pages = sorted(f for f in os.listdir(docs) if f.endswith(".md"))
failures = []


def Blocks(path):
    """(line number, expected exit status, script) of every sh block of a page."""
    blocks, expected, body, start = [], 0, None, 0
    with open(path, encoding="utf-8") as page:
        for number, line in enumerate(page, 1):
            line = line.rstrip("\n")
            if body is not None:
                if line.startswith("```"):
                    blocks.append((start, expected, "\n".join(body) + "\n"))
                    body, expected = None, 0
                else:
                    body.append(line)
            elif line.strip() == "```sh":
                body, start = [], number
            elif re.fullmatch(r"<!-- exit (\d+) -->", line.strip()):
                expected = int(re.fullmatch(r"<!-- exit (\d+) -->", line.strip()).group(1))
    return blocks


def Run_Page(page):
    blocks = Blocks(os.path.join(docs, page))
    if not blocks:
        return
    with tempfile.TemporaryDirectory(prefix="vever-guide-") as scratch:
        work = os.path.join(scratch, "示例")
        shutil.copytree(examples, work)
        bin_dir = os.path.join(scratch, "bin")
        os.mkdir(bin_dir)
        os.symlink(vever, os.path.join(bin_dir, "vever"))
        shutil.copytree(library, os.path.join(scratch, "我的支持库"))
        env = dict(os.environ, HOME=scratch, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""),
                   VEVER_SETTINGS=os.path.join(scratch, "settings.ini"),
                   XDG_CONFIG_HOME=os.path.join(scratch, "config"), QT_QPA_PLATFORM="offscreen")
        for line, expected, script in blocks:
            run = subprocess.run(["sh", "-eu", "-c", script], cwd=work, env=env, capture_output=True,
                                 text=True, timeout=300)
            where = f"{page}:{line}"
            if run.returncode == expected:
                print(f"{where}: ok")
            else:
                failures.append(where)
                print(f"{where}: exit status {run.returncode}, expected {expected}\n{script}"
                      f"--- stdout\n{run.stdout}--- stderr\n{run.stderr}")


def Anchor(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, blanks as -."""
    text = re.sub(r"`|\*\*|\[|\]\([^)]*\)", "", heading).strip().lower()
    kept = "".join(c for c in text if c in " -_" or unicodedata.category(c)[0] in "LN")
    return kept.replace(" ", "-")


def Anchors(path):
    with open(path, encoding="utf-8") as page:
        text = re.sub(r"```.*?```", "", page.read(), flags=re.S)
    return {Anchor(m.group(1)) for m in re.finditer(r"^#+\s+(.*)$", text, flags=re.M)}


def Check_Links(page):
    path = os.path.join(docs, page)
    with open(path, encoding="utf-8") as source:
        text = re.sub(r"```.*?```", "", source.read(), flags=re.S)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        file, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(docs, file)) if file else path
        if not os.path.exists(linked):
            failures.append(f"{page}: {target}")
            print(f"{page}: link to a missing file: {target}")
        elif anchor and linked.endswith(".md") and anchor not in Anchors(linked):
            failures.append(f"{page}: {target}")
            print(f"{page}: link to a missing heading: {target}")


for page in pages:
    Check_Links(page)
    Run_Page(page)
if failures:
    print(f"{len(failures)} failed: " + ", ".join(failures))
    sys.exit(1)
print("every command and link of the guide works")
EOF
