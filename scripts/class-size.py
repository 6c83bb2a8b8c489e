#!/usr/bin/env python3
"""The size of classes as clang's syntax tree shows them: per class, its own functions
(user-declared, deleted ones left out; templates counted once), its data members (static
ones too), the lines of the header that defines it, and the lines of its function
definitions (in the class and out of it, each once). Nested types are left out of the
first two counts and given apart.

    scripts/class-size.py                      # the network's run
    scripts/class-size.py CLASS... -- FILE.cpp...

Run from the top of the tree; it parses each file once per class with clang++ (-fsyntax-only),
three at a time.
"""
import concurrent.futures
import json
import os
import subprocess
import sys

NETWORK_RUN = (
    ["CNetworkRun", "NetworkNeuronRun", "NetworkCxRun"],
    ["models/network/core/NetworkRunStep.cpp", "models/network/core/NetworkNeuronHold.cpp",
     "models/network/core/NetworkRunCx.cpp", "models/network/core/NetworkCxHold.cpp",
     "models/network/core/NetworkRun.cpp"],
)
FUNCTION_KINDS = {"CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "FunctionTemplateDecl"}


def clang_flags():
    qt = subprocess.run(["pkg-config", "--cflags", "Qt6Widgets", "Qt6Gui", "Qt6Core", "Qt6OpenGL",
                         "Qt6OpenGLWidgets", "Qt6Multimedia"], capture_output=True, text=True, check=True)
    return ["-std=c++20", "-fsyntax-only", "-w", "-fPIC", "-I."] + qt.stdout.split()


def dump(path, name, flags):
    out = subprocess.run(["clang++", *flags, "-Xclang", "-ast-dump=json", "-Xclang", f"-ast-dump-filter={name}",
                          path], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"clang++ failed on {path}:\n{out.stderr}")
    decoder, text, at, nodes = json.JSONDecoder(), out.stdout, 0, []
    while True:
        while at < len(text) and text[at].isspace():
            at += 1
        if at >= len(text):
            return nodes
        node, at = decoder.raw_decode(text, at)
        nodes.append(node)


class Places:
    """The dump writes a location's file and line only when they change: follow them in order."""

    def __init__(self):
        self.file, self.line = None, None

    def walk(self, node, seen):
        if isinstance(node, dict):
            if "offset" in node:
                self.file = node.get("file", self.file)
                self.line = node.get("line", self.line)
                node["_at"] = (os.path.normpath(self.file), self.line)
            for value in node.values():
                self.walk(value, seen)
        elif isinstance(node, list):
            for value in node:
                self.walk(value, seen)


def at(loc):
    # A macro's location: where it was expanded.
    return loc.get("expansionLoc", loc).get("_at") if loc else None


def has_body(node):
    inner = node.get("inner", [])
    if node["kind"] == "FunctionTemplateDecl":
        return any(has_body(c) for c in inner if c["kind"] in FUNCTION_KINDS)
    return any(c["kind"] == "CompoundStmt" for c in inner) or node.get("explicitlyDefaulted") == "default"


def deleted(node):
    if node["kind"] == "FunctionTemplateDecl":
        return any(deleted(c) for c in node.get("inner", []) if c["kind"] in FUNCTION_KINDS)
    return bool(node.get("explicitlyDeleted"))


def measure(name, files, flags):
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        dumps = list(pool.map(lambda f: dump(f, name, flags), files))
    record, bodies, nested = None, {}, 0
    for nodes in dumps:
        places = Places()
        for node in nodes:
            places.walk(node, None)
        ids = {n["id"] for n in nodes if n["kind"] == "CXXRecordDecl" and n.get("name") == name}
        for node in nodes:
            if node["kind"] == "CXXRecordDecl" and node.get("name") == name and node.get("completeDefinition"):
                record = record or node
                for c in node.get("inner", []):
                    if c["kind"] in FUNCTION_KINDS and not c.get("isImplicit") and has_body(c):
                        bodies[at(c["range"]["begin"])] = at(c["range"]["end"])
            elif node["kind"] in FUNCTION_KINDS and node.get("parentDeclContextId") in ids and has_body(node):
                bodies[at(node["range"]["begin"])] = at(node["range"]["end"])
    if not record:
        sys.exit(f"{name}: no definition found in {' '.join(files)}")
    own = [c for c in record.get("inner", []) if not c.get("isImplicit")]
    functions = [c for c in own if c["kind"] in FUNCTION_KINDS and not deleted(c)]
    members = [c for c in own if c["kind"] == "FieldDecl" or (c["kind"] == "VarDecl" and c.get("storageClass"))]
    for c in own:
        if c["kind"] == "CXXRecordDecl" and c.get("completeDefinition"):
            nested += sum(1 for d in c.get("inner", []) if d["kind"] in FUNCTION_KINDS and not d.get("isImplicit"))
    header = at(record["loc"])[0]
    with open(header, encoding="utf-8") as f:
        header_lines = sum(1 for _ in f)
    body_lines = sum(end[1] - begin[1] + 1 for begin, end in bodies.items() if begin and end)
    return name, len(functions), sum(1 for c in functions if c["kind"] == "FunctionTemplateDecl"), len(members), \
        header, header_lines, body_lines, nested


def main(argv):
    if argv:
        if "--" not in argv:
            sys.exit(__doc__)
        split = argv.index("--")
        classes, files = argv[:split], argv[split + 1:]
    else:
        classes, files = NETWORK_RUN
    files = [f for f in files if os.path.exists(f)]
    flags = clang_flags()
    print(f"{'class':<20} {'functions':>9} {'templates':>9} {'members':>7} {'header lines':>12} "
          f"{'body lines':>10} {'nested fns':>10}  header")
    for name in classes:
        name, functions, templates, members, header, header_lines, body_lines, nested = measure(name, files, flags)
        print(f"{name:<20} {functions:>9} {templates:>9} {members:>7} {header_lines:>12} {body_lines:>10} "
              f"{nested:>10}  {header}")


if __name__ == "__main__":
    main(sys.argv[1:])
