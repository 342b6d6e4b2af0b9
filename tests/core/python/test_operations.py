"""Operation lists, and the two runners."""

import pytest

GOALS = ["low_latency", "hitreg_priority", "stability", "kb_delay", "balanced"]
PROFILES = {"profile_recommended": "apply_profile_recommended",
            "profile_low_latency": "apply_profile_extreme_low_latency",
            "profile_stability": "apply_profile_maximum_stability",
            "profile_kb_delay": "apply_profile_maximize_kb"}


def test_a_step_is_the_modules_function_with_the_arguments_as_the_plan_wrote_them(core):
    guid = object()
    plan = core.apply_profile_recommended(guid=guid)
    assert type(plan) is list and (core.set_sack, (True,), "啟用 SACK (精準重傳)") in plan
    arguments = {function: args for function, args, _ in plan}
    assert arguments[core.set_tcp_parameters][0] is guid
    assert repr(arguments[core.set_tcp_parameters][1:]) == "(1, 1, True)"


@pytest.mark.parametrize("action, builder", PROFILES.items())
def test_a_profile_run_from_python_does_what_the_engine_does(load_core, guid, action, builder):
    by_engine, by_python = load_core(), load_core()
    assert by_engine is not by_python
    by_engine.CURRENT_SELECTED_GUID = guid
    by_engine.execute_hot_swap(action, None)

    assert by_python._apply_settings(getattr(by_python, builder)(guid)) == []
    by_python.use_settings_now(guid, "")

    assert by_python._simulated_pc.registry() == by_engine._simulated_pc.registry()
    assert by_python._simulated_pc.commands() == by_engine._simulated_pc.commands()


@pytest.mark.parametrize("goal", GOALS)
def test_every_step_of_a_dynamic_plan_can_be_called(core, guid, goal):
    plan = core.generate_dynamic_profile(guid, 80, 5.0, 1, goal)
    assert len(plan) == 33 and core._apply_settings(plan) == []


def give(result):
    return result


def fail(error):
    raise error


def test_failure_lines(core):
    steps = [(give, [("yes", "dropped")], "true"),
             (give, [[0, 1.5]], 7),
             (fail, (KeyError("x"),), "raises"),
             (give, [(True, "", "")], "triple"),
             (give, None, "no arguments"),
             (core.set_initial_congestion_window, iter(["10"]), "typed")]
    lines = core._apply_settings(operations=iter(steps))
    assert lines[:2] == ["7: 1.5", "raises: 'x'"]
    assert [line.split(": ")[0] for line in lines[2:]] == ["triple", "no arguments", "typed"]
    assert core._apply_profile_hotswap(steps[:3]) == ["切換失敗 (7): 1.5", "切換異常 (raises): 'x'"]


@pytest.mark.parametrize("entry, raised", [
    ((give, ()), ValueError),
    ((give, (), "", ""), ValueError),
    (None, TypeError),
    ((fail, [KeyboardInterrupt()], ""), KeyboardInterrupt),
    ((fail, [SystemExit(3)], ""), SystemExit),
])
def test_what_ends_a_run(core, entry, raised):
    ran = []
    with pytest.raises(raised):
        core._apply_settings([(ran.append, ["before"], ""), entry, (ran.append, ["after"], "")])
    assert ran == ["before"]
