#!/usr/bin/env python3
"""The installer's windows as a screen reader reads them, end to end under
Wine: the driver asks each window for its accessible object (oleacc) and
reads the names, roles and values, as a reader for the blind does; here
they are held to what the windows show.

    screen_reader.py --case NAME --kxbuild K --stub S --setup E --driver D --scratch DIR
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import case_table, main
from e2e_texts import CAPTION_WARNING, EXIT_DAMAGED, TEXT_DAMAGED, TITLE
from run_e2e import Checks, ended_normally, only_planned_dialogs, shipped_like

CASES, case = case_table()

# Active Accessibility's roles.
ROLE_DIALOG = 18
ROLE_STATIC_TEXT = 41
ROLE_PUSH_BUTTON = 43
ROLE_PROGRESS_BAR = 48

HEADING = "Installazione di Calderion 6"
DESCRIPTION = "Questo programma procederà ad installare Calderion 6 sul suo computer."
OPERATION = "Attendere. Preparazione dell'installazione in corso..."
WAITING = "In attesa del programma di installazione..."
# So many files that the bar is read while it moves: it is the files, not
# the bytes, that take the time.
MANY_FILES = 4000


def heard(spoken, role):
    """The names said with that role."""
    return [name for r, name, _ in spoken if r == role]


def percent(value):
    return int(value[:-1]) if value.endswith("%") and value[:-1].isdigit() else None


@case
def main_window_read_aloud(h):
    """The main window's title, heading, description and status line are
    read with their words; the progress bar says it is one, and its value
    rises to 100%."""
    items, _ = shipped_like(h)
    for i in range(MANY_FILES):
        h.write(f"many/{i // 100}/file{i}.txt", h.random_bytes(1000))
    # "--wait" with a setup that takes its time: the window stays, showing
    # that it waits.
    result = h.run(h.build("KX6Setup.exe", [h.path("many")] + items), ["--wait"], read_accessible=True,
                   environment={"KX_SETUP_SLEEP_MS": 3000})
    checks = Checks(result)
    only_planned_dialogs(checks, result)
    ended_normally(checks, result)
    main_window = result.report["main"]
    spoken = main_window["spoken"]
    checks.that(TITLE in heard(spoken, ROLE_DIALOG), f"the title {TITLE!r} was not heard")
    texts = heard(spoken, ROLE_STATIC_TEXT)
    for text in (HEADING, DESCRIPTION, OPERATION, WAITING):
        checks.that(text in texts, f"{text!r} was not heard among {texts!r}")
    checks.that(any(r == ROLE_PROGRESS_BAR for r, _, _ in spoken), "no progress bar was heard")
    values = main_window["progress_values"]
    shares = [percent(v) for v in values]
    checks.that(None not in shares, f"the bar's values are no percentages: {values!r}")
    if None not in shares:
        checks.equal(shares, sorted(shares), "the bar's values in the order heard")
        checks.that(len(set(shares)) >= 3, f"the bar was heard moving only through {values!r}")
        checks.that(shares and shares[-1] == 100, f"the bar did not end full: {values!r}")
    checks.done()


@case
def message_box_read_aloud(h):
    """A failure report is read as a dialog with its caption, its whole
    text and its button by the caption it shows, without the access-key
    mark."""
    installer = h.path("KX6Setup.exe")
    installer.write_bytes(h.stub.read_bytes())  # no payload: the damaged-download report
    result = h.run(installer, answers=["click"], expect_setup=False, read_accessible=True)
    checks = Checks(result)
    only_planned_dialogs(checks, result)
    ended_normally(checks, result, EXIT_DAMAGED)
    if checks.equal(len(result.dialogs), 1, "message boxes"):
        spoken = result.dialogs[0]["spoken"]
        checks.equal(heard(spoken, ROLE_DIALOG), [CAPTION_WARNING], "the box as a dialog")
        texts = heard(spoken, ROLE_STATIC_TEXT)
        checks.that(len(texts) == 1 and texts[0].startswith(TEXT_DAMAGED),
                    f"the box's text as heard: {texts!r}")
        # Said once: the panel that carries the text for other tools is not
        # named by it.
        said = [name for _, name, _ in spoken if name.startswith(TEXT_DAMAGED)]
        checks.equal(len(said), 1, "times the box's text was said")
        checks.equal(heard(spoken, ROLE_PUSH_BUTTON), ["Ok"], "the buttons as heard")
    checks.done()


if __name__ == "__main__":
    sys.exit(main("screen reader", CASES))
