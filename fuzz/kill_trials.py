#!/usr/bin/python3
"""Kill -9 trials of every kind of save: each save is started, killed with SIGKILL at a random
moment, and the file it was writing must then be whole: byte for byte the file that was there
before or the file a finished save writes. A file that is whole once is checked with the tool
that reads it (the DXF ends with EOF and ezdxf reads it, the PNG decodes, pdfinfo reads the PDF
and it ends with its trailer, the SVG parses as XML). At the end a save runs to completion after
the temporaries of the killed writers have aged past their minute, and no temporary may be left.

    fuzz/kill_trials.py                       100 trials of each kind, build/src/cli/vever
    fuzz/kill_trials.py --trials 20 --kinds dxf,settings --work /tmp/trials

Slow (minutes per kind) and so no ctest. Prints one line per kind: whole/trials, how many kills
landed while the file was being written (a temporary was there), and what failed.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMP_PREFIX, TEMP_SUFFIX = ".vever-", ".tmp"
KINDS = ["dxf", "png", "svg", "pdf", "settings", "import"]


def Is_Temporary(name):
    return name.startswith(TEMP_PREFIX) and name.endswith(TEMP_SUFFIX)


def Temporaries(folder):
    """The temporaries in the folder; for a folder of files written as a whole (the boreholes of
    an import), also what lies beside it but the folder itself."""
    inside = sorted(n for n in os.listdir(folder) if Is_Temporary(n)) if os.path.isdir(folder) else []
    if os.path.basename(folder) != "boreholes":
        return inside
    parent = os.path.dirname(folder)
    return sorted(os.path.join("..", n) for n in os.listdir(parent) if n != "boreholes") + inside


def Age_Temporaries(folder, seconds=120):
    """Backdates the temporaries so the next save takes them for a dead writer's."""
    when = time.time() - seconds
    for name in Temporaries(folder):
        os.utime(os.path.join(folder, name), (when, when))


def Read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def Without_Time(data):
    """A PDF carries the time it was written: masked (same length, so its offsets stay true) for
    comparing two saves byte for byte."""
    return re.sub(rb"/(CreationDate|ModDate) \(D:[0-9Z+\-']*\)", lambda m: b"#" * len(m.group(0)), data)


def Check_Dxf(path, data):
    if not data.rstrip().endswith(b"EOF"):
        return "does not end with EOF"
    done = subprocess.run(["/usr/bin/python3", "-c", "import sys, ezdxf; ezdxf.readfile(sys.argv[1])", path],
                          capture_output=True, text=True)
    return None if done.returncode == 0 else "ezdxf cannot read it: " + done.stderr.strip()[-200:]


def Check_Png(path, data):
    done = subprocess.run(["/usr/bin/python3", "-c", "import sys; from PIL import Image; Image.open(sys.argv[1]).load()",
                           path], capture_output=True, text=True)
    return None if done.returncode == 0 else "does not decode: " + done.stderr.strip()[-200:]


def Check_Pdf(path, data):
    if not data.rstrip().endswith(b"%%EOF") or b"trailer" not in data[-4096:] and b"startxref" not in data[-1024:]:
        return "has no trailer"
    done = subprocess.run(["pdfinfo", path], capture_output=True, text=True)
    return None if done.returncode == 0 else "pdfinfo cannot read it: " + done.stderr.strip()[-200:]


def Check_Svg(path, data):
    try:
        ElementTree.fromstring(data)
    except ElementTree.ParseError as e:
        return "does not parse as XML: %s" % e
    return None


def Check_Settings(path, data):
    return None if b"[fuzz]" in data.lower() or b"[FUZZ]" in data else "lost its section"


CHECKS = {"dxf": Check_Dxf, "png": Check_Png, "svg": Check_Svg, "pdf": Check_Pdf, "settings": Check_Settings}


class Kind:
    """One kind of save: the command of each of two variants (so old and new differ) and the
    files it writes."""

    def __init__(self, name, vever, work):
        self.name, self.vever, self.work = name, vever, work
        self.data = os.path.join(work, "data")
        self.out = os.path.join(work, "out")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(self.out)
        shutil.copytree(os.path.join(ROOT, "examples"), self.data)
        if name == "settings":
            self.targets = ["tbrxpath.ini"]
            # A store of some size, so that its write takes a moment.
            with open(os.path.join(self.out, "tbrxpath.ini"), "w") as f:
                for s in range(40):
                    f.write("[section%d]\n" % s)
                    for k in range(50):
                        f.write("key%d=value %d of section %d\n" % (k, k, s))
                f.write("[fuzz]\nkey=start\n")
        elif name == "import":
            self.out = os.path.join(self.out, "boreholes")
            os.makedirs(self.out)
            book = os.path.join(self.data, "workbook", "ZB1-1.xlsx")
            self.books = [book, os.path.join(self.data, "workbook", "changed.xlsx")]
            Write_Changed_Book(book, self.books[1])
            self.targets = None  # every file the import writes
        else:
            self.targets = ["drawing." + name]

    def Command(self, variant):
        profile = os.path.join(self.data, "profile", "ZB1-1.PM")
        boreholes = os.path.join(self.data, "boreholes")
        if self.name == "settings":
            return [self.vever, "settings", "--settings", os.path.join(self.out, "tbrxpath.ini"), "set", "fuzz",
                    "key", "variant %d %s" % (variant, "x" * 200 * variant)]
        if self.name == "import":
            return [self.vever, "import", self.books[variant], "--boreholes", self.out, "--yes"]
        option = "--out" if self.name == "dxf" else "--" + self.name
        return [self.vever, "run", "--profile", profile, "--boreholes", boreholes, "--set", "chk_tc=%d" % variant,
                "draw", option, os.path.join(self.out, self.targets[0])]

    def Files(self):
        if self.targets is not None:
            return self.targets
        if not os.path.isdir(self.out):
            return []
        return sorted(n for n in os.listdir(self.out) if not Is_Temporary(n))

    def Snapshot(self):
        return {n: Read(os.path.join(self.out, n)) for n in self.Files()}


def Write_Changed_Book(book, changed):
    """The workbook with other measured values (the permeability and blow-count columns), so that
    the files imported from it differ from those of the original in a few places."""
    script = ("import sys, openpyxl\n"
              "wb = openpyxl.load_workbook(sys.argv[1])\n"
              "for title, column in (('压水', 3), ('标贯', 3)):\n"
              "    for row in wb[title].iter_rows(min_row=2):\n"
              "        cell = row[column]\n"
              "        if isinstance(cell.value, (int, float)):\n"
              "            cell.value = cell.value + 1\n"
              "wb.save(sys.argv[2])\n")
    subprocess.run(["/usr/bin/python3", "-c", script, book, changed], check=True)


def Same(files, others):
    return files.keys() == others.keys() and all(Without_Time(files[n]) == Without_Time(others[n]) for n in files)


def Check(kind, name, data):
    """Why the bytes are not a whole file of the kind, None when they are; read from a copy, as
    the tools take a file name."""
    check = CHECKS.get(kind.name)
    if check is None:
        return None
    copy = os.path.join(kind.work, "checked-" + name)
    with open(copy, "wb") as f:
        f.write(data)
    try:
        return check(copy, data)
    finally:
        os.remove(copy)


def Run(command, env):
    return subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def Kill_After(process, seconds):
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait()


def Kill_While_Writing(process, folder, stale, seconds):
    """Kills the process `seconds` after a temporary of its own appears in the folder (or lets it
    finish); the time from its start to the kill."""
    start = time.monotonic()
    while process.poll() is None:
        if set(Temporaries(folder)) - stale:
            Kill_After(process, seconds)
            break
        time.sleep(0.0002)
    process.wait()
    return time.monotonic() - start


def Trials(kind, trials, seed, env):
    rng = random.Random(seed)
    failures = []
    # The files each variant writes when left to finish, twice, to know whether a save is the
    # same bytes each time (a PDF carries its time of writing).
    references, same_each_time, took = [], True, 0.0
    for variant in (0, 1, 0):
        start = time.monotonic()
        done = Run(kind.Command(variant), env)
        took = max(took, time.monotonic() - start)
        if done.returncode != 0:
            return "%-9s the save itself fails: %s" % (kind.name, done.stderr.strip()[-300:])
        references.append(kind.Snapshot())
    same_each_time = Same(references[0], references[2])
    references = [references[2], references[1]]  # by variant
    for files in references:
        for name, data in files.items():
            why = Check(kind, name, data)
            if why:
                return "%-9s a finished save is not whole: %s %s" % (kind.name, name, why)

    whole, during_write, left_by_finished = 0, 0, 0
    for trial in range(trials):
        variant = (trial + 1) % 2  # the other one than the file there now
        old = kind.Snapshot()
        Age_Temporaries(kind.out)
        stale = set(Temporaries(kind.out))
        process = subprocess.Popen(kind.Command(variant), env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        # Half the kills at any moment of the run, half once the new file is being written (its
        # temporary has appeared), where a save is most fragile.
        if (trial // 2) % 2 == 0:
            delay = rng.uniform(0.2, 1.1) * took
            Kill_After(process, delay)
        else:
            delay = Kill_While_Writing(process, kind.out, stale, rng.uniform(0, 0.004))
        if set(Temporaries(kind.out)) - stale:
            during_write += 1
        now = kind.Snapshot()
        problems = []
        for name in set(old) | set(now) | set(references[variant]):
            data = now.get(name)
            choices = [old.get(name)]
            if same_each_time:
                choices.append(references[variant].get(name))
            if data is not None and any(c is not None and Without_Time(c) == Without_Time(data) for c in choices):
                continue
            if data is None and old.get(name) is None and references[variant].get(name) is None:
                continue
            if data is None:
                problems.append("%s vanished" % name)
            elif same_each_time:
                problems.append("%s is neither the old nor the new file (%d bytes)" % (name, len(data)))
            else:
                why = Check(kind, name, data)
                if why:
                    problems.append("%s %s" % (name, why))
        if process.returncode == 0 and Temporaries(kind.out):
            left_by_finished += 1
            if left_by_finished == 1:
                failures.append("trial %d: a finished save left temporaries: %s" %
                                (trial, " ".join(Temporaries(kind.out))))
        if problems:
            keep = os.path.join(kind.work, "failed-%d" % trial)
            shutil.copytree(kind.out, keep)
            failures.append("trial %d (killed after %.2fs): %s; kept in %s" % (trial, delay, "; ".join(problems), keep))
        else:
            whole += 1

    # A save that finishes removes what the killed writers left.
    Age_Temporaries(kind.out)
    done = Run(kind.Command(0), env)
    left = Temporaries(kind.out)
    if done.returncode != 0:
        failures.append("the last save failed: " + done.stderr.strip()[-300:])
    if left:
        failures.append("temporaries left after the last save: %s" % " ".join(left))
    line = "%-9s %d/%d whole, %d kills during the write, a save %.2fs, %s" % (
        kind.name, whole, trials, during_write, took, "same bytes each time" if same_each_time else
        "checked with the reader (the bytes differ each time)")
    line += ", no temporary left" if not left and not left_by_finished else ""
    if left_by_finished:
        line += ", %d finished saves left temporaries" % left_by_finished
    return line + "".join("\n    " + f for f in failures)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vever", default=os.path.join(ROOT, "build", "src", "cli", "vever"))
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "kill-trials"))
    parser.add_argument("--jobs", type=int, default=3, help="kinds tried at once")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    print("seed %d" % seed, flush=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=os.path.join(args.work, "home"),
               XDG_CONFIG_HOME=os.path.join(args.work, "home", ".config"))
    os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
    kinds = [Kind(k, os.path.abspath(args.vever), os.path.join(args.work, k)) for k in args.kinds.split(",")]
    failed = False
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for line in pool.map(lambda k: Trials(k, args.trials, seed, env), kinds):
            print(line, flush=True)
            failed = failed or "\n" in line
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
