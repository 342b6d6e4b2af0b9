find_package(Threads REQUIRED)

# fmt and nlohmann-json, both header-only.
add_library(kestrova_libraries INTERFACE)
if(CMAKE_CROSSCOMPILING)
    # The cross compiler must not see the build machine's C library, so it gets a folder with links to these two alone.
    set(linked_headers "${PROJECT_BINARY_DIR}/include")
    file(MAKE_DIRECTORY "${linked_headers}")
    foreach(library fmt nlohmann)
        file(CREATE_LINK "/usr/include/${library}" "${linked_headers}/${library}" SYMBOLIC)
    endforeach()
    target_include_directories(kestrova_libraries SYSTEM INTERFACE "${linked_headers}")
    target_compile_definitions(kestrova_libraries INTERFACE FMT_HEADER_ONLY)
else()
    find_package(fmt REQUIRED)
    find_package(nlohmann_json REQUIRED)
    target_link_libraries(kestrova_libraries INTERFACE fmt::fmt-header-only nlohmann_json::nlohmann_json)
endif()
target_link_libraries(kestrova_libraries INTERFACE Threads::Threads)
# The program formats in the classic locale alone, as it never sets another: without this fmt reads the separators from
# std::locale, and that one reference links every facet of the C++ library's locales into the program.
target_compile_definitions(kestrova_libraries INTERFACE FMT_STATIC_THOUSANDS_SEPARATOR=0)

if(KESTROVA_SUITES AND CMAKE_CROSSCOMPILING)
    set(sources /usr/src/googletest)
    add_library(googletest STATIC ${sources}/googletest/src/gtest-all.cc ${sources}/googlemock/src/gmock-all.cc
                                  ${sources}/googlemock/src/gmock_main.cc)
    target_include_directories(googletest SYSTEM PUBLIC ${sources}/googletest/include ${sources}/googlemock/include
                                                 PRIVATE ${sources}/googletest ${sources}/googlemock)
    target_compile_options(googletest PRIVATE -O0 -w)
    set_target_properties(googletest PROPERTIES UNITY_BUILD OFF)
    add_library(GTest::gmock_main ALIAS googletest)
elseif(KESTROVA_SUITES)
    find_package(GTest CONFIG REQUIRED)
endif()
