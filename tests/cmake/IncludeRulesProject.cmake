# A folder library with rooms low < high under the include rules. Both rooms
# include their own and lower headers in either form, the folder includes both
# rooms, two pairs include each other, and three pairs form a circle that an
# allowance names. BREAK adds what one rule refuses.
cmake_minimum_required(VERSION 3.25)
project(IncludeRules LANGUAGES NONE)
include(${CORVANE_RULES})

function(fixture path content)
    file(WRITE ${CMAKE_SOURCE_DIR}/lib/${path} "${content}")
endfunction()
fixture(low/Low.h "#include <vector>\n")
fixture(low/Low.cpp "#include \"Low.h\"\n#include \"Owner.h\"\n")
fixture(high/High.h "#include <Low.h>\n#include \"low/Low.h\"\n")
fixture(high/High.cpp "#include \"High.h\"\n")
fixture(Top.h "#include \"High.h\"\n")
fixture(Owner.h "")
fixture(Owner.cpp "#include \"Helper.h\"\n")
fixture(Helper.h "")
fixture(Helper.cpp "#include \"Owner.h\"\n")
fixture(Wheel.h "#include \"Spoke.h\"\n")
fixture(Spoke.h "")
fixture(Spoke.cpp "#include \"Hub.h\"\n")
fixture(Hub.h "#include <Wheel.h>\n")

if(BREAK STREQUAL "quoted")
    fixture(low/Low.cpp "#include \"Low.h\"\n#include \"High.h\"\n")
elseif(BREAK STREQUAL "angled")
    fixture(low/Low.h "#include <high/High.h>\n")
elseif(BREAK STREQUAL "wider")
    fixture(Hub.h "#include <Wheel.h>\n#include \"Rim.h\"\n")
    fixture(Rim.h "#include \"Spoke.h\"\n")
elseif(BREAK STREQUAL "stale")
    fixture(Hub.h "")
endif()

corvane_check_folder_includes(lib FOLDER ${CMAKE_SOURCE_DIR}/lib ROOMS low high)
corvane_allow_include_circle(lib PAIRS Wheel Spoke Hub BECAUSE "the wheel and its spokes are made as one")
