"""The Windows that `make run` opens the program on."""

from tests.program.driver import new_pc

NDU = r"HKLM\SYSTEM\CurrentControlSet\Services\Ndu"


def test_what_was_set_is_still_there_on_the_next_run(tmp_path):
    with new_pc("--prefix", tmp_path) as pc:
        pc.simulate()
        assert pc.value(NDU, "Start") == 2
        pc.run("wine", "reg", "add", NDU, "/v", "Start", "/t", "REG_DWORD", "/d", "4", "/f")
        pc.run("wine", "netsh", "int", "tcp", "set", "global", "autotuninglevel=restricted")

    with new_pc("--prefix", tmp_path) as pc:
        pc.simulate()
        assert pc.value(NDU, "Start") == 4
        assert ": restricted" in pc.run("wine", "netsh", "int", "tcp", "show", "global")
