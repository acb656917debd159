# Makes a manual page at install time, when the prefix is known: fills in the
# version and the folder of the sample programs and compresses the page when
# gzip is at hand. Set by the caller: VORN_PAGE_SOURCE (the .1.in file),
# VORN_PAGE (the page to make), VORN_EXAMPLES_DESTINATION (relative to the
# prefix, or absolute), VORN_DOC_DESTINATION (likewise, the documents), PROJECT_VERSION and VORN_GZIP (empty: no compression).
cmake_path(ABSOLUTE_PATH VORN_EXAMPLES_DESTINATION BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE VORN_EXAMPLES_DIR)
cmake_path(ABSOLUTE_PATH VORN_DOC_DESTINATION BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE VORN_DOC_DIR)
cmake_path(ABSOLUTE_PATH VORN_GUIDE_DESTINATION BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE VORN_GUIDE_DIR)
configure_file("${VORN_PAGE_SOURCE}" "${VORN_PAGE}" @ONLY)
if(VORN_GZIP)
    # -n: no name and no time stamp in the file, so that packages are reproducible.
    execute_process(COMMAND "${VORN_GZIP}" -9 -n -c "${VORN_PAGE}" OUTPUT_FILE "${VORN_PAGE}.gz"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
