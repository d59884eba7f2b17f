# vantor_program_version(<target> DESCRIPTION <text>)
# Gives a program its version block (the layout of a Windows version
# resource) in the ELF section ".vantor_version": company, product, the
# project's version as file and product version, the program's name and the
# description, one translation (US English, code page 1252). The block is
# built by the compiler from a source made here, so no outside tool is
# involved.
set(VANTOR_VERSION_COMPANY "Vantor")
set(VANTOR_VERSION_PRODUCT "Vantor Time Clock")
# The project's version in four parts, missing ones 0.
foreach(part MAJOR MINOR PATCH TWEAK)
  set(VANTOR_VERSION_${part} "${PROJECT_VERSION_${part}}")
  if(VANTOR_VERSION_${part} STREQUAL "")
    set(VANTOR_VERSION_${part} 0)
  endif()
endforeach()
set(VANTOR_VERSION_FILE_TEXT
    "${VANTOR_VERSION_MAJOR}.${VANTOR_VERSION_MINOR}.${VANTOR_VERSION_PATCH}.${VANTOR_VERSION_TWEAK}")

function(vantor_program_version target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  set(VANTOR_VERSION_PROGRAM ${target})
  set(VANTOR_VERSION_DESCRIPTION "${ARG_DESCRIPTION}")
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/ProgramVersion.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
