# Runs render-preview for a few frames and checks that it wrote a PNG of the window's size.
file(REMOVE ${OUT})
execute_process(COMMAND ${PREVIEW} --frames 5 --screenshot ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "render-preview exited with ${rc}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot at ${OUT}")
endif()
file(READ ${OUT} header LIMIT 24 HEX)
# PNG signature, then the IHDR chunk with width 540 (0x21c) and height 960 (0x3c0).
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000021c000003c0$")
  message(FATAL_ERROR "not a 540x960 PNG: ${header}")
endif()
