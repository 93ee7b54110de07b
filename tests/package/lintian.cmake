# Runs lintian on the package in OUT_DIR; fails on any error and shows everything it reports.
file(GLOB debs ${OUT_DIR}/*.deb)
if(NOT debs)
    message(FATAL_ERROR "no package in ${OUT_DIR}")
endif()
execute_process(COMMAND lintian --fail-on error --display-info ${debs} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian reports errors on ${debs}")
endif()
