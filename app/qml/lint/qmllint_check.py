#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Lints the scenes with qmllint and fails on every message it prints.

What the scenes are given by design, and qmllint 6.4 cannot be told otherwise, is declared to it
by name from the [Hushwell] group of the scenes' .qmllint.ini:

- the context properties of the engine's root context become script globals of dynamic type in
  a copy of Qt's jsroot.qmltypes that is searched before Qt's own, so that their uses are neither
  reported nor end the analysis of the binding they appear in (qmllint stops at the first fault of
  a binding);
- the modules registered from C++ are described in a folder of their own, so that their imports
  resolve and their enumerations are checked.

Each document is linted by a qmllint process of its own: qmllint reports the warnings of an import
only for the first document that causes it, so a shared run would hide them depending on order.

Two messages are let through by their exact text, each only while its cause is really there:

- Debian's Qt5Compat.GraphicalEffects package lacks the type description file that its private
  module names (the types still resolve);
- Qt 6.4 describes Qt.callLater, a function of the Qt object, as a property of type QJSValue, and
  qmllint warns on every call of it.

With --expect-marked, the documents are fixtures: every line that ends in "// lint: <text>" must
draw a message containing <text>, and nothing else may be reported.
"""

import argparse
import concurrent.futures
import configparser
import json
import os
import re
import subprocess
import sys
import tempfile

GLOBAL_OBJECT = 'name: "GlobalObject"'
QT5COMPAT_IMPORT = 'Warnings occurred while importing module "Qt5Compat.GraphicalEffects":'
QT5COMPAT_PRIVATE_TYPES = "Qt5Compat/GraphicalEffects/private/plugins.qmltypes"
CALL_LATER = ('Property "callLater" is a QJSValue property. It may or may not be a method. '
              "Use a regular Q_INVOKABLE instead.")
CALL_LATER_DESCRIPTION = 'Property { name: "callLater"; type: "QJSValue"'
MARK = re.compile(r"//\s*lint:\s*(.+?)\s*$")


def fail(message):
    print("qmllint check: " + message, file=sys.stderr)
    sys.exit(2)


def read_settings(path):
    parser = configparser.ConfigParser(interpolation=None, comment_prefixes=(";", "#"))
    parser.optionxform = str
    if not parser.read(path, encoding="utf-8"):
        fail("cannot read " + path)
    if not parser.has_section("Hushwell"):
        fail(path + " has no [Hushwell] group")
    group = parser["Hushwell"]
    names = [name.strip() for name in group.get("ContextProperties", "").split(",") if name.strip()]
    for name in names:
        if not re.fullmatch(r"[a-z][A-Za-z0-9_]*", name):
            fail("not a context property name: " + repr(name))
    folders = [os.path.join(os.path.dirname(os.path.abspath(path)), folder.strip())
               for folder in group.get("RegisteredModules", "").split(",") if folder.strip()]
    for folder in folders:
        if not os.path.isdir(folder):
            fail("no folder " + folder)
    return names, folders


def write_globals(qt_qml, names, folder):
    """Qt's jsroot.qmltypes with the context properties added to the global object."""
    with open(os.path.join(qt_qml, "jsroot.qmltypes"), encoding="utf-8") as source:
        lines = source.read().split("\n")
    at = [i for i, line in enumerate(lines) if line.strip() == GLOBAL_OBJECT]
    if len(at) != 1:
        fail("Qt's jsroot.qmltypes does not describe the global object as expected")
    indent = lines[at[0]][: len(lines[at[0]]) - len(lines[at[0]].lstrip())]
    added = ['%sProperty { name: "%s"; type: "QJSValue"; isReadonly: true }' % (indent, name) for name in names]
    lines[at[0] + 1 : at[0] + 1] = added
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "jsroot.qmltypes"), "w", encoding="utf-8") as target:
        target.write("\n".join(lines))


def lint(qmllint, import_paths, document, report):
    os.makedirs(os.path.dirname(report), exist_ok=True)
    command = [qmllint, "--bare"]
    for path in import_paths:
        command += ["-I", path]
    command += ["--json", report, document]
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    # 0 without warnings, 255 with them; anything else is a crash.
    if run.returncode not in (0, 255):
        return None, "qmllint failed (exit status %d):\n%s" % (run.returncode, run.stdout.strip())
    try:
        with open(report, encoding="utf-8") as source:
            files = json.load(source)["files"]
        (entry,) = [f for f in files if os.path.samefile(f["filename"], document)]
        return entry["warnings"], None
    except (OSError, ValueError, KeyError):
        return None, "qmllint gave no report (exit status %d):\n%s" % (run.returncode, run.stdout.strip())


def known_tool_faults(qt_qml):
    """The tool and platform faults whose messages are let through, by the messages' texts."""
    faults = {}
    private_types = os.path.join(qt_qml, QT5COMPAT_PRIVATE_TYPES)
    if not os.path.exists(private_types):
        faults["qt5compat"] = "QML types file does not exist: " + private_types
    with open(os.path.join(qt_qml, "QtQml", "plugins.qmltypes"), encoding="utf-8") as source:
        if CALL_LATER_DESCRIPTION in source.read():
            faults["callLater"] = CALL_LATER
    return faults


def without_tool_faults(warnings, faults):
    kept = []
    i = 0
    while i < len(warnings):
        message = warnings[i]["message"]
        if message == faults.get("callLater"):
            i += 1
            continue
        if message == QT5COMPAT_IMPORT and "qt5compat" in faults:
            # The import's own message is followed by its details, which carry no position.
            details = []
            j = i + 1
            while j < len(warnings) and "line" not in warnings[j]:
                details.append(warnings[j]["message"])
                j += 1
            if details == [faults["qt5compat"]]:
                i = j
                continue
        kept.append(warnings[i])
        i += 1
    return kept


def describe(document, source_lines, warning, root):
    name = os.path.relpath(document, root)
    if "line" not in warning:
        return "%s: %s" % (name, warning["message"])
    line, column = warning["line"], warning["column"]
    text = source_lines[line - 1] if 0 < line <= len(source_lines) else ""
    caret = " " * (column - 1) + "^" * max(1, warning.get("length", 1))
    return "%s:%d:%d: %s\n    %s\n    %s" % (name, line, column, warning["message"], text, caret)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qmllint", required=True, help="the qmllint program")
    parser.add_argument("--qt-qml", required=True, help="Qt's QML import folder")
    parser.add_argument("--settings", required=True, help="the scenes' .qmllint.ini")
    parser.add_argument("--expect-marked", action="store_true", help="check fixtures against their marks")
    parser.add_argument("documents", nargs="+")
    args = parser.parse_args()

    qt_qml = os.path.normpath(args.qt_qml)
    root = os.path.dirname(os.path.abspath(args.settings))
    names, registered = read_settings(args.settings)
    faults = known_tool_faults(qt_qml)
    documents = [os.path.abspath(d) for d in args.documents]
    for document in documents:
        if os.path.commonpath([document, root]) != root:
            fail(document + " lies outside " + root + ", where its settings would not apply")

    # The generated description and the reports are this run's own, so that runs side by side
    # do not meet.
    with tempfile.TemporaryDirectory(prefix="hushwell-qmllint-") as work:
        globals_folder = os.path.join(work, "globals")
        write_globals(qt_qml, names, globals_folder)
        import_paths = [globals_folder] + registered + [qt_qml]

        def run(document):
            report = os.path.join(work, "reports", os.path.relpath(document, root) + ".json")
            return document, lint(args.qmllint, import_paths, document, report)

        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            results = list(pool.map(run, documents))

    findings = 0
    mismatches = 0
    for document, (warnings, error) in results:
        if error is not None:
            print("%s: %s" % (os.path.relpath(document, root), error))
            findings += 1
            continue
        with open(document, encoding="utf-8") as source:
            source_lines = source.read().split("\n")
        warnings = without_tool_faults(warnings, faults)
        if not args.expect_marked:
            for warning in warnings:
                print(describe(document, source_lines, warning, root))
            findings += len(warnings)
            continue
        marks = {i + 1: m.group(1) for i, line in enumerate(source_lines) for m in [MARK.search(line)] if m}
        met = set()
        for warning in warnings:
            line = warning.get("line")
            if line in marks and marks[line] in warning["message"]:
                met.add(line)
                continue
            print("unexpected: " + describe(document, source_lines, warning, root))
            mismatches += 1
        for line in sorted(set(marks) - met):
            print("%s:%d: expected a message with %r" % (os.path.relpath(document, root), line, marks[line]))
            mismatches += 1

    if args.expect_marked:
        if mismatches:
            print("qmllint check: %d fixture mismatch(es)" % mismatches)
            return 1
        print("qmllint check: every fixture draws exactly its marked messages")
        return 0
    if findings:
        print("qmllint check: %d message(s) in %d document(s)" % (findings, len(documents)))
        return 1
    print("qmllint check: %d documents, no messages" % len(documents))
    return 0


if __name__ == "__main__":
    sys.exit(main())
