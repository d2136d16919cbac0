# Run at every build: writes the commit the sources are at into OUT, only when
# it changed, so that nothing is rebuilt for it otherwise. A distributor
# building outside git gives it as COMMIT (-DKELVORA_COMMIT=...).
if(COMMIT)
  set(commit "${COMMIT}")
else()
  execute_process(COMMAND git -C "${SOURCE}" rev-parse HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(commit "unknown")
  else()
    execute_process(COMMAND git -C "${SOURCE}" status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      string(APPEND commit " (with changes not committed)")
    endif()
  endif()
endif()
set(text "#pragma once\n// Written at build time by cmake/commit_id.cmake.\ninline constexpr char kelvoraCommit[] = \"${commit}\";\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
