# Puts the site together from the linked program, the page's sources and the icons: the script and
# the program named by a hash of their content, so that a name is never reused for other content
# and either can be cached for good; the page and the worker filled in with those names, and the
# worker's cache named by a hash of the whole site, so that a new build is a new cache. The
# double-byte glyphs, which the page fetches after its first frame, are named the same way.
#
# cmake -DPROGRAM_DIR=... -DGLYPHS=... -DSOURCE_DIR=... -DSITE_DIR=... -P site.cmake

function(slide_short_hash out file)
  file(SHA256 ${file} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

slide_short_hash(script_hash ${PROGRAM_DIR}/slide.js)
slide_short_hash(program_hash ${PROGRAM_DIR}/slide.wasm)
slide_short_hash(glyphs_hash ${GLYPHS})
set(SLIDE_SCRIPT slide.${script_hash}.js)
set(SLIDE_PROGRAM slide.${program_hash}.wasm)
set(SLIDE_GLYPHS slide.${glyphs_hash}.bin)
file(SIZE ${PROGRAM_DIR}/slide.wasm SLIDE_PROGRAM_BYTES)

# The builds before this one leave nothing behind that a page could still name.
file(GLOB stale ${SITE_DIR}/slide.js ${SITE_DIR}/slide.wasm ${SITE_DIR}/slide.*.js
     ${SITE_DIR}/slide.*.wasm ${SITE_DIR}/slide.*.bin)
list(REMOVE_ITEM stale ${SITE_DIR}/${SLIDE_SCRIPT} ${SITE_DIR}/${SLIDE_PROGRAM}
     ${SITE_DIR}/${SLIDE_GLYPHS})
if(stale)
  file(REMOVE ${stale})
endif()
file(COPY_FILE ${PROGRAM_DIR}/slide.js ${SITE_DIR}/${SLIDE_SCRIPT} ONLY_IF_DIFFERENT)
file(COPY_FILE ${PROGRAM_DIR}/slide.wasm ${SITE_DIR}/${SLIDE_PROGRAM} ONLY_IF_DIFFERENT)
file(COPY_FILE ${GLYPHS} ${SITE_DIR}/${SLIDE_GLYPHS} ONLY_IF_DIFFERENT)
configure_file(${SOURCE_DIR}/index.html ${SITE_DIR}/index.html @ONLY)
configure_file(${SOURCE_DIR}/manifest.webmanifest ${SITE_DIR}/manifest.webmanifest COPYONLY)

set(kept index.html ${SLIDE_SCRIPT} ${SLIDE_PROGRAM} ${SLIDE_GLYPHS} manifest.webmanifest icon-192.png icon-512.png
    icon-maskable.png)
set(hashes)
set(SLIDE_SITE_FILES)
foreach(name IN LISTS kept)
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND hashes ${hash})
  # The page is kept under its folder's address, the one the player opens.
  if(name STREQUAL index.html)
    set(name ./)
  endif()
  list(APPEND SLIDE_SITE_FILES "'${name}'")
endforeach()
list(JOIN SLIDE_SITE_FILES ", " SLIDE_SITE_FILES)
string(SHA256 SLIDE_SITE_HASH ${hashes})
string(SUBSTRING ${SLIDE_SITE_HASH} 0 16 SLIDE_SITE_HASH)
configure_file(${SOURCE_DIR}/sw.js ${SITE_DIR}/sw.js @ONLY)
