# The layering check, run as a test with cmake -P: reads the #include lines
# of every .cpp, .hpp and .h under SOURCE_DIR/src (nothing is built) and
# fails on any include from a folder to one above it in the chain below, on
# any Qt header included outside the Qt folders, and on a file or an include
# in a folder the chain does not name. Each offence names the file and the
# include.
#
#   cmake -DSOURCE_DIR=<tree> -P LayeringCheck.cmake

if(NOT DEFINED SOURCE_DIR)
    message(FATAL_ERROR "LayeringCheck.cmake needs -DSOURCE_DIR=...")
endif()
set(src "${SOURCE_DIR}/src")
if(NOT IS_DIRECTORY "${src}")
    message(FATAL_ERROR "${src} is not a folder")
endif()

# The folders of src/, bottom first: each may include itself and the folders
# before it, never one after it. The core ends at app (src/CMakeLists.txt
# links its libraries in this order); tools uses the core without Qt; the Qt
# side follows: the Qt helpers, the Linux services, each feature's ui/ over
# the ones before it, and "." (the program, main.cpp) on top.
set(chain
    platform   # the service interfaces
    model      # the data: buttons, categories, schedules, settings, text, paths
    state      # the process state and what every feature shares
    config     # the configuration files' text, reader and writer
    view       # the features, each over the ones before it
    edit
    icons      # the icon files: extracting, writing, consolidating, choosing
    categories
    starter    # the ready-made buttons and the starter categories
    schedule
    options
    backup     # the file backup utility
    tutorial   # the tutorial and the quick help
    app        # the controller, the menus, the start: the top of the core
    tools
    qt         # Qt helpers that are not Linux-specific
    platform/linux
    view/ui
    edit/ui
    icons/ui
    categories/ui
    starter/ui
    schedule/ui
    options/ui
    backup/ui
    tutorial/ui
    app/ui
    .)
# The folders that may include Qt.
set(qtFolders qt platform/linux view/ui edit/ui icons/ui categories/ui starter/ui
    schedule/ui options/ui backup/ui tutorial/ui app/ui .)

function(folder_of path out)
    get_filename_component(folder "${path}" DIRECTORY)
    if(folder STREQUAL "")
        set(folder ".")
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${src}"
     "${src}/*.cpp" "${src}/*.hpp" "${src}/*.h")
list(SORT files)
list(LENGTH files fileCount)
if(fileCount EQUAL 0)
    message(FATAL_ERROR "no .cpp, .hpp or .h files under ${src}")
endif()

set(offences "")
set(includeCount 0)
foreach(file IN LISTS files)
    folder_of("${file}" from)
    list(FIND chain "${from}" fromRank)
    if(fromRank EQUAL -1)
        string(APPEND offences
               "  src/${file}: its folder ${from}/ is not in the chain (cmake/LayeringCheck.cmake)\n")
        continue()
    endif()
    list(FIND qtFolders "${from}" qtAllowed)

    file(STRINGS "${src}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    set(lineNumbers "")
    foreach(line IN LISTS lines)
        math(EXPR includeCount "${includeCount} + 1")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
            set(header "${CMAKE_MATCH_1}")
            if(qtAllowed EQUAL -1 AND header MATCHES "^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*)$")
                string(APPEND offences
                       "  src/${file}: #include <${header}>: Qt outside the Qt folders (${from}/)\n")
            endif()
        elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(header "${CMAKE_MATCH_1}")
            # Quoted includes name their file from src/; a bare name is a
            # file of the same folder.
            if(header MATCHES "/")
                folder_of("${header}" to)
            else()
                set(to "${from}")
            endif()
            list(FIND chain "${to}" toRank)
            if(toRank EQUAL -1)
                string(APPEND offences
                       "  src/${file}: #include \"${header}\": ${to}/ is not in the chain\n")
            elseif(toRank GREATER fromRank)
                string(APPEND offences
                       "  src/${file}: #include \"${header}\": ${from}/ may not include ${to}/, "
                       "which is above it in the chain\n")
            endif()
        endif()
    endforeach()
endforeach()

list(JOIN chain " < " shownChain)
if(offences STREQUAL "")
    message(STATUS "${fileCount} files, ${includeCount} includes, all down the chain: "
                   "${shownChain}")
    return()
endif()
message(FATAL_ERROR "Includes against the chain ${shownChain}:\n${offences}")
