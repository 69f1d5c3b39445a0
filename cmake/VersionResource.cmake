# Gives a Windows program the version resource that its file properties show: product
# "Brimvel", the project's version and a description of the program.
function(brimvel_version_resource target description)
  set(BRIMVEL_DESCRIPTION "${description}")
  set(BRIMVEL_INTERNAL_NAME "${target}")
  set(BRIMVEL_FILE_NAME "${target}.exe")
  set(resource ${CMAKE_BINARY_DIR}/version/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
