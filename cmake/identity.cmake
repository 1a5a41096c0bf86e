# Where the project will live is not settled yet, so its addresses are placeholders, kept here
# alone: the home page the Windows README.txt names, the id under which AppStream and the Windows
# manifest know the program (the domain reversed), and the maintainer, whom the latest entry of
# data/changelog and data/copyright must name as written here.
set(SLIDE_HOMEPAGE https://slide.example.org/)
set(SLIDE_APPSTREAM_ID org.example.slide)
set(SLIDE_MAINTAINER "SLIDE developers <slide@example.invalid>")

file(READ ${CMAKE_SOURCE_DIR}/data/copyright slide_copyright)
string(FIND "${slide_copyright}" "\nUpstream-Contact: ${SLIDE_MAINTAINER}\n" slide_contact_at)
if(slide_contact_at LESS 0)
  message(FATAL_ERROR "data/copyright's Upstream-Contact is not ${SLIDE_MAINTAINER}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/copyright
                                                               ${CMAKE_SOURCE_DIR}/data/changelog)
