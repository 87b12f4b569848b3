# Third-party packages, all from Debian (scripts/setup installs them).
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)

# Recast/Detour ship no CMake package in Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_TILECACHE_LIBRARY DetourTileCache REQUIRED)
add_library(hotel_recast INTERFACE)
target_include_directories(hotel_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(hotel_recast INTERFACE ${DETOUR_TILECACHE_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# tweeny is header-only.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(hotel_tweeny INTERFACE)
target_include_directories(hotel_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

# Dear ImGui: a static library with its SDL2 and OpenGL 3 backends.
find_library(IMGUI_LIBRARY imgui REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenGL REQUIRED)
add_library(hotel_imgui INTERFACE)
target_include_directories(hotel_imgui SYSTEM INTERFACE /usr/include/imgui)
target_link_libraries(hotel_imgui INTERFACE ${IMGUI_LIBRARY} ${STB_LIBRARY} Freetype::Freetype SDL2::SDL2 OpenGL::GL)

# librsvg (with cairo) rasterises the vector icons of the content once, when the window starts.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
add_library(hotel_rsvg INTERFACE)
target_link_libraries(hotel_rsvg INTERFACE PkgConfig::RSVG)
