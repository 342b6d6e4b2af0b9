"""What the full reset leaves on a PC, compared whole with fixtures/full_reset.txt: its list step by step with what
each step changed, the work around the list, and the failure lines on a PC that refuses everything. `make fixtures`
rewrites the text."""

FIXTURE = "tests/server/fixtures/full_reset.txt"
GAME_PROCESS = "4321"
PROFILE = "-PROFILE_RECOMMENDED-"


def value_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if value is None:
        return "none"
    return f'"{value}"' if isinstance(value, str) else str(value)


def data_text(data, kind):
    """As the native fixtures of operation lists render it."""
    if kind == "REG_SZ":
        return f'"{data}" (REG_SZ)'
    return f"{data} ({kind})" if kind else "(another type)"


def change_line(change):
    kind, key = change[0], change[1]
    if kind == "set":
        return f"set         {key}  {change[2]} = {data_text(change[3], change[4])}"
    if kind == "remove":
        return f"remove      {key}  {change[2]}"
    return f"{kind:<12}{key}"


def failure_lines(lines):
    if not lines:
        return " none\n"
    return "\n\n" + "".join(line.replace("\n", "\n    ") + "\n" for line in lines)


class Journals:
    """Where the PC's journals stood at each mark."""

    def __init__(self, pc):
        self.pc = pc
        self.marks = []

    def mark(self):
        self.marks.append((len(self.pc.changes()), len(self.pc.commands())))

    def since(self, first, last):
        (changes_from, commands_from), (changes_to, commands_to) = self.marks[first], self.marks[last]
        lines = [change_line(change) for change in self.pc.changes()[changes_from:changes_to]]
        lines += ["run         " + " ".join(words) for words in self.pc.commands()[commands_from:commands_to]]
        return "".join(f"    {line}\n" for line in lines)


def prepare(core, pc, guid):
    """The PC that the recommended profile left, with the game running and the profile recorded as active."""
    pc.reset()
    pc.answer(").Id", 0, stdout=GAME_PROCESS + "\n")
    pc.answer("PriorityClass", 0, stdout="1\n")
    assert core._apply_settings(core.apply_profile_recommended(guid)) == []
    core._update_user_settings({"active_profile": PROFILE, "-INTERFACE-": next(iter(core.find_network_interfaces()))})


def refuse_everything(pc):
    for hive in "HKLM\\", "HKCU\\":
        pc.deny(hive)
    pc.answer("", 1, stderr="Access is denied.")


class Reset:
    """One run of the full reset, its list run as its own, with the journals marked as each step begins."""

    def __init__(self, server, core, pc, monkeypatch):
        self.journals = Journals(pc)
        self.steps = []
        self.errors = None
        run_list = core._apply_settings

        def marked_run(operations):
            marked = []
            for function, arguments, description in operations:
                self.steps.append((description, arguments))

                def run(*given, function=function):
                    self.journals.mark()
                    return function(*given)

                marked.append((run, arguments, description))
            self.errors = run_list(marked)
            self.journals.mark()
            return self.errors

        with monkeypatch.context() as patched:
            patched.setattr(core, "_apply_settings", marked_run)
            self.journals.mark()
            self.result = server._do_full_reset()
            self.journals.mark()


def applied(server, core, pc, monkeypatch, stored):
    reset = Reset(server, core, pc, monkeypatch)
    since, count = reset.journals.since, len(reset.steps)
    text = f"The full reset: {count} steps\n\n"
    text += f"On the PC that the recommended profile left, where the game runs as process {GAME_PROCESS} and\n"
    text += f'"active_profile" is {PROFILE}:\n\nBefore the list\n' + since(0, 1)
    for index, (description, arguments) in enumerate(reset.steps):
        text += f"{index + 1:2}  {description}\n    with        {', '.join(map(value_text, arguments))}\n"
        text += since(index + 1, index + 2)
    text += "After the list\n" + since(count + 1, count + 2)
    text += "\nFailure lines:" + failure_lines(reset.errors)
    return text + f"\nThe result: {reset.result!r}\nThe settings: {stored()!r}\n"


def refused(server, core, pc, monkeypatch, stored):
    refuse_everything(pc)
    reset = Reset(server, core, pc, monkeypatch)
    text = (
        "\nOn a PC that refuses everything: every registry write is denied, and every command ends with status 1 and\n"
        '"Access is denied.", the failure lines:'
    )
    assert reset.result == (False, "Reset failed: " + "\n".join(reset.errors))
    text += failure_lines(reset.errors)
    text += '\nThe result: False, with the message "Reset failed: " and these lines joined by line breaks\n'
    return text + f"The settings: {stored()!r}\n"


def test_the_full_reset_leaves_what_its_fixture_holds(server, core, pc, monkeypatch, stored, guid, expect_fixture):
    prepare(core, pc, guid)
    text = applied(server, core, pc, monkeypatch, stored)
    prepare(core, pc, guid)
    expect_fixture(FIXTURE, text + refused(server, core, pc, monkeypatch, stored))
