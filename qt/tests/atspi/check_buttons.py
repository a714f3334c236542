"""Reads the accessibility probe's buttons through AT-SPI, as a screen reader
does, and presses them: names, roles, states and the press action, checked
from outside the program. Exits 1 with the reasons on any mismatch."""

import sys
import time

import pyatspi

APP = "facet-accessibility-probe"
problems = []


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP:
            return app
    return None


def nodes(root):
    yield root
    for child in root:
        if child is not None:
            yield from nodes(child)


def buttons(app):
    roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX)
    return {n.name: n for n in nodes(app) if n.getRole() in roles}


def states(node):
    return set(node.getState().getStates())


def expect(what, actual, wanted):
    if actual != wanted:
        problems.append(f"{what}: {actual!r}, expected {wanted!r}")


def label_text(app):
    for node in nodes(app):
        if node.getRole() == pyatspi.ROLE_LABEL:
            return node.name
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(names):
        if name.lower() in ("press", "click", "toggle"):
            action.doAction(i)
            return name
    problems.append(f"{node.name}: no press action among {names}")
    return None


app = wait_for(application)
if app is None:
    print(f"{APP} did not appear on the accessibility bus")
    sys.exit(1)
found = wait_for(lambda: len(buttons(app)) == 3 and buttons(app)) or buttons(app)
if not found:
    print("no buttons; the application's nodes:")
    for node in nodes(app):
        print(f"  {node.getRoleName()} {node.name!r}")
for name, node in sorted(found.items()):
    print(f"{node.getRoleName()} {name!r}:",
          " ".join(sorted(pyatspi.stateToString(s) for s in states(node))))
expect("buttons", sorted(found), ["Bold", "Delete", "Open"])
if sorted(found) == ["Bold", "Delete", "Open"]:
    open_button, bold, delete = found["Open"], found["Bold"], found["Delete"]
    expect("Open role", open_button.getRole(), pyatspi.ROLE_PUSH_BUTTON)
    expect("Bold role", bold.getRole(), pyatspi.ROLE_CHECK_BOX)
    expect("Delete role", delete.getRole(), pyatspi.ROLE_PUSH_BUTTON)
    expect("Open focused", pyatspi.STATE_FOCUSED in wait_for(
        lambda: pyatspi.STATE_FOCUSED in states(open_button) and states(open_button)), True)
    expect("Open enabled", pyatspi.STATE_ENABLED in states(open_button), True)
    expect("Bold checked", pyatspi.STATE_CHECKED in states(bold), True)
    expect("Delete enabled", pyatspi.STATE_ENABLED in states(delete), False)
    expect("Delete sensitive", pyatspi.STATE_SENSITIVE in states(delete), False)

    press(open_button)
    expect("label after pressing Open",
           wait_for(lambda: label_text(app) == "Open clicked 1" and label_text(app)),
           "Open clicked 1")
    press(bold)
    expect("Bold checked after pressing it",
           wait_for(lambda: pyatspi.STATE_CHECKED not in states(bold)), True)

for problem in problems:
    print("FAIL:", problem)
print("AT-SPI:", "ok" if not problems else f"{len(problems)} problem(s)")
sys.exit(1 if problems else 0)
