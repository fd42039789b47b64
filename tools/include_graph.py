#!/usr/bin/env python3
"""Counts the #include "..." lines between the source folders (docs/architecture.md):
game's subfolders count as one, platform's backends each on their own.
Usage: tools/include_graph.py (from the repository's top folder)"""
import collections
import os
import re


def layer(path):
    parts = path.split("/")
    if parts[1] == "platform" and len(parts) > 3:
        return "platform/" + parts[2]
    return parts[1]


edges = collections.Counter()
for root, _, files in os.walk("src"):
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(root, name)
        here = layer(path)
        with open(path, errors="ignore") as f:
            for line in f:
                m = re.match(r'#include "([^"]+)"', line)
                if m and os.path.exists("src/" + m.group(1)):
                    there = layer("src/" + m.group(1))
                    if there != here:
                        edges[(here, there)] += 1
for (a, b), n in sorted(edges.items()):
    print(f"{a} -> {b} {n}")
