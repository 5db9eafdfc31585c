"""Prints, as JSON, every accessible object of one application as a screen reader finds it on the
accessibility bus: its role, its name and description, whether it is showing, and its extents on the
screen.

Usage: /usr/bin/python3 atspi_texts.py APPLICATION_NAME   (Debian's Python, which has pyatspi)
"""

import json
import sys

import pyatspi

# A window holds some fifty objects; the limit only guards against a tree that never ends.
LIMIT = 2000


def walk(node, found):
    if node is None or len(found) >= LIMIT:
        return
    try:
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        box = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        box = None
    found.append({"role": node.getRoleName(), "name": node.name, "description": node.description,
                  "showing": node.getState().contains(pyatspi.STATE_SHOWING), "extents": box})
    for index in range(node.childCount):
        walk(node.getChildAtIndex(index), found)


def main():
    found = []
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == sys.argv[1]:
            walk(application, found)
    print(json.dumps(found))


if __name__ == "__main__":
    main()
