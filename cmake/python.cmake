# The interpreter that the modules are built for: Python 3.13 on PATH or in pyenv, and otherwise the system's own.
# -DPython_EXECUTABLE=... chooses another.

# Passes over a pyenv shim whose version is not selected, and over an interpreter without its headers.
function(kestrova_check_interpreter usable candidate)
    execute_process(
        COMMAND "${candidate}" -c "import os, sysconfig; os.stat(sysconfig.get_path('include') + '/Python.h')"
        RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
        set(${usable} FALSE PARENT_SCOPE)
    endif()
endfunction()

if(NOT Python_EXECUTABLE AND NOT WIN32)
    file(GLOB pyenv_folders "$ENV{PYENV_ROOT}/versions/3.13*/bin" "$ENV{HOME}/.pyenv/versions/3.13*/bin")
    find_program(interpreter python3.13 PATHS ${pyenv_folders} VALIDATOR kestrova_check_interpreter NO_CACHE)
    if(NOT interpreter)
        set(interpreter /usr/bin/python3)
    endif()
    # What a shim runs depends on the working folder, so the interpreter behind it is the one to keep.
    execute_process(COMMAND "${interpreter}" -c "import sys; print(sys.executable)"
                    OUTPUT_VARIABLE interpreter OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(Python_EXECUTABLE "${interpreter}" CACHE FILEPATH "The interpreter that the modules are built for")
endif()

find_package(Python 3.11 REQUIRED COMPONENTS Interpreter Development.Module)
find_package(pybind11 CONFIG REQUIRED)

add_library(kestrova_pybind11 INTERFACE)
target_link_libraries(kestrova_pybind11 INTERFACE pybind11::headers Python::Module)

# Read by scripts/python.
file(WRITE "${PROJECT_BINARY_DIR}/interpreter" "${Python_EXECUTABLE}\n")

# kestrova_python_module(<name> SOURCES <file>... [LINKS <target>...])
# The extension module <name>, built by the target <name>_module into the top of the build folder.
function(kestrova_python_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    Python_add_library(${name}_module MODULE WITH_SOABI ${arg_SOURCES})
    set_target_properties(${name}_module PROPERTIES OUTPUT_NAME ${name}
                                                    LIBRARY_OUTPUT_DIRECTORY "$<1:${PROJECT_BINARY_DIR}>")
    target_include_directories(${name}_module PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name}_module PRIVATE kestrova_libraries kestrova_pybind11 ${arg_LINKS})
endfunction()

# kestrova_python_suite(<name>)
# The pytest files of the current folder. They work on the simulated PC, which the modules do not offer on Windows.
function(kestrova_python_suite name)
    if(NOT WIN32)
        add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/scripts/python" -m pytest "${CMAKE_CURRENT_SOURCE_DIR}"
                 WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    endif()
endfunction()
