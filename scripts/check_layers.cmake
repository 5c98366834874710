# The layers of the program, lowest first. A source file may include headers of its own folder and of
# the layers below its own; folders that share a rank may not include each other. Run at configure
# time (the top CMakeLists.txt) and as the "layering" test.
set(TSN_LAYERS
    "foundation"
    "library chart"
    "curves catalogue"
    "dialogs"
    "devices"
    "diagram"
    "output"
    "prefs"
    "app")

# Sets OUT_VAR to one line per include that reaches above its file's layer (empty when none does).
function(tsn_check_layers source_dir out_var)
    set(_rank 0)
    foreach(_line IN LISTS TSN_LAYERS)
        string(REPLACE " " ";" _folders "${_line}")
        foreach(_folder IN LISTS _folders)
            set(_rank_of_${_folder} ${_rank})
        endforeach()
        math(EXPR _rank "${_rank} + 1")
    endforeach()

    set(_errors "")
    foreach(_line IN LISTS TSN_LAYERS)
        string(REPLACE " " ";" _folders "${_line}")
        foreach(_folder IN LISTS _folders)
            file(GLOB_RECURSE _files ${source_dir}/${_folder}/*.h ${source_dir}/${_folder}/*.cpp)
            foreach(_file IN LISTS _files)
                file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
                foreach(_include IN LISTS _includes)
                    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*$" "\\1" _target "${_include}")
                    if(_target STREQUAL _folder OR NOT DEFINED _rank_of_${_target})
                        continue()
                    endif()
                    if(NOT _rank_of_${_target} LESS _rank_of_${_folder})
                        file(RELATIVE_PATH _rel ${source_dir} ${_file})
                        string(STRIP "${_include}" _include)
                        string(APPEND _errors "  ${_rel} (${_folder}) includes ${_target}: ${_include}\n")
                    endif()
                endforeach()
            endforeach()
        endforeach()
    endforeach()
    set(${out_var} "${_errors}" PARENT_SCOPE)
endfunction()

# As a script: cmake -DSOURCE_DIR=<dir> -P check_layers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND SOURCE_DIR)
    tsn_check_layers(${SOURCE_DIR} _errors)
    if(_errors)
        message(FATAL_ERROR "Layering broken:\n${_errors}")
    endif()
    message(STATUS "Layering holds")
endif()
