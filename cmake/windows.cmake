# What a Windows program carries: no console window, the emblem as its icon, its version where
# Explorer shows it, and a manifest that makes it count physical pixels on every monitor.

# A GUI program: started from Explorer it opens no console window beside its own.
set_target_properties(slide PROPERTIES WIN32_EXECUTABLE ON)

# The icon generator is the build machine's (tools/).
set(SLIDE_ICO ${CMAKE_BINARY_DIR}/windows/slide.ico)
add_custom_command(
  OUTPUT ${SLIDE_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
  COMMAND ${SLIDE_ICONGEN} --ico ${SLIDE_ICO} 16 32 48 256
  DEPENDS ${SLIDE_ICONGEN_DEPENDS}
  COMMENT "Drawing the Windows icon from the built-in emblem"
  VERBATIM)

# Without the manifest's word Windows would draw the window at 96 dots per inch and stretch it,
# blurred, on a denser screen; with it the start scale and the whole scales are physical pixels.
set(SLIDE_MANIFEST ${CMAKE_BINARY_DIR}/windows/slide.exe.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/slide.exe.manifest.in ${SLIDE_MANIFEST} @ONLY)
set(SLIDE_RC ${CMAKE_BINARY_DIR}/windows/slide.rc)
configure_file(${CMAKE_SOURCE_DIR}/data/slide.rc.in ${SLIDE_RC} @ONLY)
set_source_files_properties(${SLIDE_RC} PROPERTIES OBJECT_DEPENDS "${SLIDE_ICO};${SLIDE_MANIFEST}")
target_sources(slide PRIVATE ${SLIDE_RC})
