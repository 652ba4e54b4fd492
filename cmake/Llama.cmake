# llama.cpp for the local model runner: the prebuilt shared libraries and the
# headers of one pinned release, fetched by scripts/install-deps into
# .deps/llama (lib/ also holds the CPU back ends the runner loads at start).
# Llama::llama is the runner's one link to it.
set(VORN_LLAMA_DIR "${CMAKE_SOURCE_DIR}/.deps/llama" CACHE PATH "Folder holding lib/libllama.v*.so and include/llama.h")
file(GLOB VORN_LLAMA_LIBRARY "${VORN_LLAMA_DIR}/lib/libllama.v*.so")
file(GLOB VORN_GGML_LIBRARY "${VORN_LLAMA_DIR}/lib/libggml.v*.so")
if(NOT VORN_LLAMA_LIBRARY OR NOT VORN_GGML_LIBRARY OR NOT EXISTS "${VORN_LLAMA_DIR}/lib/libggml-base.so"
   OR NOT EXISTS "${VORN_LLAMA_DIR}/include/llama.h")
  message(FATAL_ERROR "llama.cpp not found in ${VORN_LLAMA_DIR}; run scripts/install-deps (make does this)")
endif()
set(LLAMA_LIBRARY_DIR "${VORN_LLAMA_DIR}/lib")
add_library(Llama::llama INTERFACE IMPORTED GLOBAL)
set_target_properties(Llama::llama PROPERTIES
  INTERFACE_LINK_LIBRARIES "${VORN_LLAMA_LIBRARY};${VORN_GGML_LIBRARY};${VORN_LLAMA_DIR}/lib/libggml-base.so"
  INTERFACE_INCLUDE_DIRECTORIES "${VORN_LLAMA_DIR}/include")
# The build tree finds the libraries where they were fetched.
list(APPEND CMAKE_BUILD_RPATH "${LLAMA_LIBRARY_DIR}")
