#!/usr/bin/python3
"""Strict load of DXF files with ezdxf, then its auditor.

Usage: /usr/bin/python3 ezdxf_audit.py FILE.dxf...
Exit 0 when every file loads strictly with no audit error and no fix, 1 when a file needed a fix or
has audit errors, 2 when a file cannot be loaded at all.
"""
import sys

import ezdxf

worst = 0
for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as error:
        print(f"{path}: cannot be loaded: {error}")
        worst = 2
        continue
    auditor = doc.audit()
    for error in auditor.errors:
        print(f"{path}: audit error {error.code}: {error.message}")
    for fix in auditor.fixes:
        print(f"{path}: audit fix {fix.code}: {fix.message}")
    print(f"{path}: audit: {len(auditor.errors)} errors, {len(auditor.fixes)} fixes")
    if auditor.has_errors or auditor.has_fixes:
        worst = max(worst, 1)
sys.exit(worst)
